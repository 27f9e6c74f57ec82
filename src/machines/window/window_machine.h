// The machine the game calls on the window's game thread.
//
// The game is written as blocking loops that poll held keys and wait for
// retraces, as it was on DOS. Those loops run on a thread of their own, paced
// by a steady 70.086 Hz clock, so neither a slow monitor nor a slow frame can
// stretch the game's clock. A late game skips to the next refresh boundary
// instead of racing to catch up. Each finished frame is handed to the main
// thread (GameWindow); a loop spinning on a key sleeps after a burst of polls
// until a key event or the next refresh boundary.
//
// Sessions: beside its real clock the machine keeps the headless runner's
// virtual one, moved by the same calls. Every key byte is stamped with the
// virtual time of the call that delivered it, so a recording of them (and of
// the calendar times read) replays headless to the same frames. Resuming runs
// a recording on the virtual clock alone, unseen and at full speed, then hands
// the game to the player with the real clock re-anchored.
#pragma once

#include <chrono>
#include <cstdint>

#include "machines/window/key_queue.h"
#include "machines/window/session_files.h"
#include "machines/window/window_link.h"
#include "platform/frame_buffers.h"
#include "platform/machine.h"
#include "sessions/recorded_data.h"
#include "sessions/replay_cursor.h"
#include "sessions/session_recorder.h"
#include "sessions/virtual_clock.h"
#include "sessions/window_session.h"

namespace velmora {

class WindowMachine final : public Machine {
 public:
  using Clock = std::chrono::steady_clock;

  explicit WindowMachine(WindowLink& link) : link(link) {}

  // Main thread, before the game starts: reads the recording resumed and
  // opens the one written; false with the exit status.
  bool prepare(const WindowSession& session, int& status);
  // Main thread, before the game starts: the real clock's refresh 0.
  void start(Clock::time_point clockStart);
  // Game thread, after the program returned with status: the recording ends,
  // whole, and the sessions kept are chosen. The status to exit with.
  int finish(int status);
  // Main thread, when the game never starts (no window): the recording
  // begun goes.
  void abandon() { recorder.discard(); }
  // After the game thread ended: its last console text did not end the line.
  bool consoleLineOpen() const { return lineOpen; }

  void setDisplayMode(DisplayMode mode) override;
  void waitForRefresh() override;
  void pause(std::uint32_t milliseconds) override;
  void keyPolled() override;
  void framePresented() override;
  void displayTouched() override {
    displayDirty = true;
    sums.touched();
  }
  std::int64_t calendarSeconds() override;
  void* allocate(std::size_t bytes) override;
  void release(void* block) override;
  void consoleWrite(const char* text, std::size_t length) override;
  void dataFileOpening(const char* name, const char* path) override;
  void endingBegins() override;

 private:
  friend class VirtualClock;

  // The virtual clock and its moments (a resumed recording's events, the
  // refreshes).
  void advanceVirtual(std::int64_t targetUs);
  std::int64_t nextUs() const;
  void happen();
  void beginRefresh(std::int64_t refresh);
  void deliverQueuedKeys();
  void deliverBytes(const std::uint8_t* bytes, int count);
  void handOver();
  void showReplayProgress();

  void publishFrame();
  void answerClose();
  Clock::time_point refreshStart(std::int64_t refresh) const;
  std::int64_t refreshAfter(Clock::time_point now) const;

  WindowLink& link;
  bool displayDirty = false;
  int pollsWithoutWait = 0;
  std::uint64_t polledKeySerial = 0;  // key events as the last poll found them
  Clock::time_point clockStart;
  std::int64_t refreshCount = 0;
  VirtualClock virtualClock;
  DisplaySums sums;
  DisplayMode virtualMode = DisplayMode::text;
  bool advanced = false;  // the last machine call moved the virtual clock
  bool closeAnswered = false;
  SessionRecorder recorder;
  SessionFiles sessionFiles;
  ReplayCursor resumed;  // while replaying: the recording resumed
  bool replaying = false;
  std::int64_t resumeEndUs = 0;
  // A long replay is shown as it goes: the game's frame with a bar of how
  // far it got, from a moment after the start.
  Clock::time_point progressFrom, nextProgress;
  std::uint8_t progressFrame[screenBytes] = {};
  // The last delivery that pressed a key: where the game's ending began,
  // when the game ends by the player's choice.
  std::int64_t lastMakeUs = -1;
  NotedDataFiles notedData;
  std::uint8_t takenBytes[KeyByteQueue::capacity] = {};
  bool lineOpen = false;  // the last console text ended mid-line
};

}  // namespace velmora
