// Where a replay stands in what it replays: the script's key events, the
// calendar times a recording read, and its display checks. Both machines play
// a recording through one, so a session replays the same in the window (when
// resumed) and headless.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "sessions/key_script.h"
#include "sessions/virtual_clock.h"  // DisplaySums

namespace velmora {

// Where a resumed recording hands the game to the player: its end line, or
// its latest time. A recording that ended with the game's own end is cut
// just before the key that began the goodbye (its events and checks from
// then on dropped), so the player is back on the map as it stood.
std::int64_t cutForResume(KeyScript& script);

class ReplayCursor {
 public:
  ReplayCursor() = default;
  // Only the script's events, calendar times and checks are kept.
  explicit ReplayCursor(KeyScript script);

  // The next event's virtual time; INT64_MAX when none is left.
  std::int64_t nextUs() const;
  // The next event when it is due by nowUs (null when not): peek leaves it,
  // take moves past it.
  const KeyEvent* peekDue(std::int64_t nowUs) const;
  const KeyEvent* takeDue(std::int64_t nowUs);

  // The value of the next calendar read, while the recording has one left.
  bool nextCalendar(std::int64_t& seconds);

  bool hasChecks() const { return !checks.empty(); }
  // The recording's check at this refresh against the display as it stands;
  // true when they disagree, and divergence() then says where and how:
  // "refresh N (video X, recorded Y)".
  bool diverges(std::int64_t refresh, bool mode13h, const DisplaySums& sums);
  const char* divergence() const { return divergedAt; }

 private:
  std::vector<KeyEvent> events;
  std::vector<std::int64_t> calendar;
  std::vector<DisplayCheck> checks;
  std::size_t nextEvent = 0, nextCalendarRead = 0, nextCheck = 0;
  char divergedAt[128] = {};
};

}  // namespace velmora
