#include "sessions/replay_cursor.h"

#include <cinttypes>
#include <cstdio>
#include <utility>

namespace velmora {

ReplayCursor::ReplayCursor(KeyScript script)
    : events(std::move(script.events)),
      calendar(std::move(script.calendar)),
      checks(std::move(script.checks)) {}

std::int64_t ReplayCursor::nextUs() const {
  return nextEvent < events.size() ? events[nextEvent].timeUs : INT64_MAX;
}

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

bool ReplayCursor::diverges(std::int64_t refresh, bool mode13h, const DisplaySums& sums) {
  char difference[96];
  if (!displayDiffers(checks, nextCheck, refresh, mode13h, sums, difference, sizeof difference)) return false;
  std::snprintf(divergedAt, sizeof divergedAt, "refresh %" PRId64 " (%s)", refresh, difference);
  return true;
}

}  // namespace velmora
