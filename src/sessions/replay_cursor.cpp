/*
 * Steps through a parsed script during a replay. cutForResume shortens the script first if it is
 * to be resumed; the cursor then takes over its three lists and walks each with an index of its
 * own that only moves forward. Events are handed out by time, calendar values by order of reading,
 * and checks by refresh number.
 */
#include "sessions/replay_cursor.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <utility>

namespace velmora {

// Without an ending line nothing is dropped, and a script that names no time, with lastUs at -1,
// resumes at 0.
std::int64_t cutForResume(KeyScript& script) {
  if (script.endingUs < 0) return script.endUs >= 0 ? script.endUs : std::max<std::int64_t>(script.lastUs, 0);
  const std::int64_t endingUs = script.endingUs;
  // The key that began the ending has exactly endingUs as its time, so the comparison must include
  // equality.
  std::erase_if(script.events, [endingUs](const KeyEvent& event) { return event.timeUs >= endingUs; });
  std::erase_if(script.checks,
                [endingUs](const DisplayCheck& check) { return refreshStartUs(check.refresh) >= endingUs; });
  return endingUs;
}

ReplayCursor::ReplayCursor(KeyScript script)
    : events(std::move(script.events)),
      calendar(std::move(script.calendar)),
      checks(std::move(script.checks)) {}

std::int64_t ReplayCursor::nextUs() const {
  return nextEvent < events.size() ? events[nextEvent].timeUs : INT64_MAX;
}

// The pointer leads into the cursor's own list, so it is good only as long as the cursor is.
const KeyEvent* ReplayCursor::peekDue(std::int64_t nowUs) const {
  if (nextEvent == events.size() || events[nextEvent].timeUs > nowUs) return nullptr;
  return &events[nextEvent];
}

const KeyEvent* ReplayCursor::takeDue(std::int64_t nowUs) {
  const KeyEvent* event = peekDue(nowUs);
  if (event != nullptr) ++nextEvent;
  return event;
}

bool ReplayCursor::nextCalendar(std::int64_t& seconds) {
  if (nextCalendarRead == calendar.size()) return false;
  seconds = calendar[nextCalendarRead++];
  return true;
}

// A check is used up by the call that compares it, so a second call for the same refresh finds
// none unless the script repeats it. Only the first difference is reported, in the order video,
// palette, mode.
bool ReplayCursor::diverges(std::int64_t refresh, bool mode13h, const DisplaySums& sums) {
  // The checks are met in refresh order; those of refreshes passed by are
  // skipped.
  while (nextCheck < checks.size() && checks[nextCheck].refresh < refresh) ++nextCheck;
  if (nextCheck == checks.size() || checks[nextCheck].refresh != refresh) return false;
  const DisplayCheck& check = checks[nextCheck++];
  char difference[96];
  if (sums.video() != check.videoCrc) {
    std::snprintf(difference, sizeof difference, "video %08x, recorded %08x", sums.video(), check.videoCrc);
  } else if (sums.dac() != check.dacCrc) {
    std::snprintf(difference, sizeof difference, "palette %08x, recorded %08x", sums.dac(), check.dacCrc);
  } else if (mode13h != check.mode13h) {
    std::snprintf(difference, sizeof difference, "mode %s, recorded %s", mode13h ? "13h" : "text",
                  check.mode13h ? "13h" : "text");
  } else {
    return false;
  }
  std::snprintf(divergedAt, sizeof divergedAt, "refresh %" PRId64 " (%s)", refresh, difference);
  return true;
}

}  // namespace velmora
