// Time as the headless runner keeps it: it moves only when the game waits for
// a retrace, pauses or reads a key. The window keeps the same clock beside its
// real one, so a window session and its replay meet every key and every
// refresh at the same point of the game's run.
#pragma once

#include <algorithm>
#include <cstdint>

#include "platform/refresh_clock.h"

namespace velmora {

class VirtualClock {
 public:
  // What one read of a key state costs.
  static constexpr std::int64_t keyPollUs = 10;

  std::int64_t nowUs() const { return now; }
  std::int64_t refresh() const { return current; }

  std::int64_t afterPoll() const { return now + keyPollUs; }
  std::int64_t afterPause(std::uint32_t milliseconds) const {
    return now + static_cast<std::int64_t>(milliseconds) * 1000;
  }
  std::int64_t nextRefreshStart() const { return refreshStartUs(current + 1); }

  // Moves to targetUs, handing everything on the way to `moments` in time
  // order: moments.nextUs() is the time of its next timed event (INT64_MAX for
  // none), moments.happen() takes that event, moments.beginRefresh(n) each
  // boundary crossed. An event at a boundary comes first, so the refresh it
  // starts already sees it. A beginRefresh that ends the run leaves the count
  // where it was.
  template <class Moments>
  void advanceTo(std::int64_t targetUs, Moments& moments) {
    for (;;) {
      const std::int64_t boundary = refreshStartUs(current + 1);
      const std::int64_t event = moments.nextUs();
      const std::int64_t next = std::min(boundary, event);
      if (next > targetUs) break;
      now = next;
      if (event == next) {
        moments.happen();
      } else {
        moments.beginRefresh(current + 1);
        ++current;
      }
    }
    now = targetUs;
  }

 private:
  std::int64_t now = 0;
  std::int64_t current = 0;
};

// The CRC-32 sums of the displayed frame and the DAC, as trace rows and a
// recording's checks take them: recomputed at a refresh only after the game
// touched the display, so both sides must take them at every refresh.
class DisplaySums {
 public:
  void touched() { changed = true; }
  void update();  // at the start of a refresh
  std::uint32_t video() const { return videoCrc; }
  std::uint32_t dac() const { return dacCrc; }

 private:
  bool changed = true;
  std::uint32_t videoCrc = 0, dacCrc = 0;
};

}  // namespace velmora
