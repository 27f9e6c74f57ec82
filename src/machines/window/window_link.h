// What the window's two threads share: the newest frame the game finished,
// the display mode it wants, the key bytes on their way to it, the close
// button, and the wake-ups each way. Everything else belongs to one thread.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>

#include "machines/window/game_sleep.h"
#include "machines/window/key_queue.h"
#include "platform/frame_buffers.h"
#include "platform/machine.h"

namespace velmora {

class WindowLink {
 public:
  using Clock = std::chrono::steady_clock;

  // Main thread, before the game thread starts: the SDL event that wakes it.
  void setWakeEvent(std::uint32_t type) { wakeEvent = type; }
  bool isWake(std::uint32_t type) const { return wakeEvent != 0 && type == wakeEvent; }
  // Either thread. One wake waits in SDL's queue at a time.
  void wakeMain();
  // Main thread: the wake was seen.
  void woken() { wakePending.store(false); }

  // Game thread: hands a finished frame over; one equal to the frame already
  // handed over wakes nobody.
  void publish(const std::uint8_t* frame, const std::uint8_t* dac);
  // Main thread: the newest frame and its DAC; returns its serial.
  std::uint64_t take(std::uint8_t* frame, std::uint8_t* dac);
  std::uint64_t serial() const { return frameSerial.load(); }
  // The frame on display as a capture sees it: black outside mode 13h.
  void copyShown(std::uint8_t* frame, std::uint8_t* dac);

  // Game thread: how far a resumed session's replay is, in percent; -1 once
  // the player plays. The window's title says it.
  void showProgress(int percent) { progress.store(percent); }
  int replayProgress() const { return progress.load(); }

  void wantMode(DisplayMode mode) { wantedMode.store(mode); }
  DisplayMode mode() const { return wantedMode.load(); }

  // Main thread: a byte for the game, then the event it came from.
  void pushKey(std::uint8_t byte) { keyBytes.push(byte); }
  void keyArrived();
  // Game thread: every byte waiting (KeyByteQueue::capacity at most).
  int takeKeys(std::uint8_t* out) { return keyBytes.take(out); }
  // How many key events the main thread has handed over so far.
  std::uint64_t keysArrived() const { return keySerial.load(); }

  // Main thread: the player closed the window, or it can no longer be drawn.
  void requestClose();
  bool closeWanted() const { return close.load(); }

  // Game thread: sleeps until the deadline or a close; the second also wakes
  // for a key event after the seenKeys'th.
  void sleepUntil(Clock::time_point deadline);
  void sleepUntilKey(Clock::time_point deadline, std::uint64_t seenKeys);

  // Game thread, at its very end; the main thread's loop then stops.
  void endGame();
  bool gameEnded() const { return ended.load(); }

 private:
  std::mutex frameLock;
  std::uint8_t sharedFrame[screenBytes] = {};
  std::uint8_t sharedDac[768] = {};
  std::atomic<std::uint64_t> frameSerial{0};
  std::atomic<DisplayMode> wantedMode{DisplayMode::text};

  std::uint32_t wakeEvent = 0;
  std::atomic<bool> wakePending{false};
  std::atomic<bool> close{false};
  std::atomic<bool> ended{false};
  std::atomic<int> progress{-1};

  KeyByteQueue keyBytes;
  std::atomic<std::uint64_t> keySerial{0};
  GameSleep sleep;
};

}  // namespace velmora
