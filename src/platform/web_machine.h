// The web page as the game's machine, compiled with emscripten.
//
// The page has one thread. The game's blocking loops stay as they are: every
// wait (a retrace, a pause, a burst of key polls) suspends the game with
// Asyncify, and while it is suspended the page runs: its key handlers hand
// set-1 bytes to keyboardInterrupt, and its animation frame shows the newest
// frame. The 70.086 Hz schedule is kept on absolute deadlines from the start,
// so a late timer never shifts the refreshes that follow it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/frame_buffers.h"
#include "platform/held_keys.h"
#include "platform/machine.h"

namespace velmora {

class WebMachine final : public Machine {
 public:
  // Runs the whole program; returns its exit status.
  int run(ProgramEntry program);

  void setDisplayMode(DisplayMode mode) override;
  void waitForRefresh() override;
  void pause(std::uint32_t milliseconds) override;
  void keyPolled() override;
  void framePresented() override { ++displayChanges; }
  void displayTouched() override { ++displayChanges; }
  std::int64_t calendarSeconds() override;
  void* allocate(std::size_t bytes) override;
  void release(void* block) override;
  void consoleWrite(const char* text, std::size_t length) override;

  // The page's side, entered only while the game is suspended.
  void keyEvent(std::uint8_t code, bool pressed);
  void pausePressed();
  void releaseAllKeys();
  // Colours the displayed frame into pixels when it changed since the last
  // call; false when there is nothing new to show.
  bool renderFrame();
  const std::uint32_t* framePixels() const { return pixels; }
  std::uint32_t refreshesWaited() const { return waitsDone; }

 private:
  static void deliverToKeyboard(std::uint8_t byte);
  double refreshStartMs(std::int64_t refresh) const;
  void sleepUntil(double deadlineMs);
  void sleepFor(unsigned milliseconds);

  DisplayMode mode = DisplayMode::text;
  double clockStartMs = 0;
  double lastSleepMs = 0;
  std::int64_t refreshCount = 0;
  std::uint32_t waitsDone = 0;
  int pollsWithoutWait = 0;
  std::uint32_t displayChanges = 1;
  std::uint32_t shownChanges = 0;
  HeldKeys keys{deliverToKeyboard};
  std::uint32_t pixels[screenBytes] = {};  // RGBA bytes, as a canvas takes them
};

}  // namespace velmora
