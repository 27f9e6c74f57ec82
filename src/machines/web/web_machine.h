// The web page as the game's machine, compiled with emscripten.
//
// The page has one thread. The game's blocking loops stay as they are: every
// wait (a retrace, a pause, a burst of key polls) suspends the game with
// Asyncify, and while it is suspended the page runs: its key handlers hand
// set-1 bytes to keyboardInterrupt, and its animation frame shows the newest
// frame. The 70.086 Hz schedule is kept on absolute deadlines from the start,
// so a late timer never shifts the refreshes that follow it.
//
// The page shows the picture as the window drawn by the CPU does, with the
// window's own one-pass scaler: nearest-neighbour to the largest whole
// multiple, smooth to the final 4:3 size, straight into the canvas's pixels
// at the screen's own size, so the browser only copies them (its own smooth
// scale costs more than the whole game). Only rows whose colours changed
// since the last frame shown are drawn again, and a present that left the
// picture as it was draws nothing at all.
//
// Sessions, as the window keeps them: beside its real clock the machine keeps
// the headless runner's virtual one, moved by the same calls, and records
// every key byte the page delivered in a call at that call's virtual time, in
// a folder the page keeps in the browser's storage. Continuing replays the
// newest session there unseen, on the virtual clock alone, then hands the
// game to the player with the real clock re-anchored.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/frame_buffers.h"
#include "platform/held_keys.h"
#include "platform/machine.h"
#include "scaler/one_pass_scaler.h"
#include "sessions/recorded_data.h"
#include "sessions/replay_cursor.h"
#include "sessions/session_recorder.h"
#include "sessions/virtual_clock.h"

namespace velmora {

class WebMachine final : public Machine {
 public:
  // Runs the whole program; returns its exit status.
  int run(ProgramEntry program);
  // Before run: this session's recording goes into folder, titled and
  // versioned as the window's; with resume the newest session there is
  // replayed first. A folder that cannot be written leaves the game
  // unrecorded, and a session that cannot be read starts a new game.
  void prepareSession(const std::string& folder, bool resume, const std::string& title,
                      const std::string& version);
  // The player chose another game: this session's recording goes.
  void discardSession();

  void setDisplayMode(DisplayMode mode) override;
  void waitForRefresh() override;
  void pause(std::uint32_t milliseconds) override;
  void keyPolled() override;
  void framePresented() override {
    ++displayChanges;
    sums.touched();
  }
  void displayTouched() override {
    ++displayChanges;
    sums.touched();
  }
  std::int64_t calendarSeconds() override;
  void* allocate(std::size_t bytes) override;
  void release(void* block) override;
  void consoleWrite(const char* text, std::size_t length) override;
  void dataFileOpening(const char* name, const char* path) override;
  void endingBegins() override;

  // The largest canvas drawn here; a larger screen gets this one, stretched.
  static constexpr int maxPictureWidth = 2560, maxPictureHeight = 1920;
  // The page's own sources besides its keyboard: the on-screen controls and
  // up to three game controllers.
  static constexpr KeySource touchSource = KeySource::pad3;
  static constexpr int gamepadSources = 3;

  // The page's side, entered only while the game is suspended.
  void keyEvent(std::uint8_t code, bool pressed);
  // A key held or let go by the touch controls (source 0) or a controller
  // (1 to 3); only changes are sent.
  void holdKey(std::uint8_t code, int source, bool held);
  void releaseSource(int source);
  void pausePressed();
  void releaseAllKeys();
  // The canvas's size in device pixels; the next render draws every row.
  // Returns false (and keeps the old size) for an empty or too large one.
  bool setPictureSize(int width, int height);
  int factor() const { return scaler.factor(); }
  // Draws the rows of the displayed frame whose colours changed since the
  // last call, scaled; false when nothing changed. The canvas rows drawn are
  // first..last.
  bool renderFrame();
  int firstDrawnRow() const { return drawnFirst; }
  int lastDrawnRow() const { return drawnLast; }
  // The frame last drawn, 320 x 200 RGBA, as the tests compare it.
  const std::uint32_t* frameColours() const { return frameRgba; }
  const std::uint32_t* framePixels() const { return pixels; }
  std::uint32_t refreshesWaited() const { return waitsDone; }
  // How many frames the game handed over, and how many of them differed from
  // the one shown before and were drawn.
  std::uint32_t framesPresented() const { return displayChanges; }
  std::uint32_t framesDrawn() const { return drawnFrames; }

 private:
  friend class VirtualClock;

  static void deliverToKeyboard(std::uint8_t byte);
  // A tap shorter than the game's turn would press and release a key while
  // the game is suspended, and the game would never see it: a release of a
  // key pressed since the game last read the keys waits until it has.
  void keyPressed(std::uint8_t code, KeySource source);
  void keyReleased(std::uint8_t code, KeySource source);
  void deliverWaitingReleases();
  double refreshStartMs(std::int64_t refresh) const;
  void sleepUntil(double deadlineMs);
  void sleepFor(unsigned milliseconds);

  // The session's side of each machine call (web_session.cpp).
  bool realTimeRuns() const { return !replaying; }
  void replayTurn();
  void advanceVirtual(std::int64_t targetUs);
  std::int64_t nextUs() const;
  void happen();
  void beginRefresh(std::int64_t refresh);
  void keyByteDelivered(std::uint8_t byte);
  void recordDeliveredBytes();
  void replayBytes(const std::uint8_t* bytes, int count);
  void handOver();
  void showHandedOver(std::int64_t frameRefresh);
  void finishSession();
  void pruneSessions();

  DisplayMode mode = DisplayMode::text;
  double clockStartMs = 0;
  double lastSleepMs = 0;
  std::int64_t refreshCount = 0;
  std::uint32_t waitsDone = 0;
  int pollsWithoutWait = 0;
  std::uint32_t displayChanges = 1;
  std::uint32_t shownChanges = 0;
  std::uint32_t drawnFrames = 0;
  bool redrawAll = true;
  int drawnFirst = 0, drawnLast = -1;
  int surfaceWidth = 0, surfaceHeight = 0;
  OnePassScaler scaler;
  HeldKeys keys{deliverToKeyboard};
  bool polledThisTurn = false;
  bool pressedUnread[256] = {};
  std::uint8_t releasesWaiting[256] = {};  // one bit per KeySource
  std::uint8_t shownVideo[screenBytes] = {};
  std::uint8_t shownDac[768] = {};
  std::uint32_t frameRgba[screenBytes] = {};
  VirtualClock virtualClock;
  DisplaySums sums;
  SessionRecorder recorder;
  std::string sessionsFolder;  // empty: this session is not recorded
  std::string resumedPath;     // never pruned by the keeping rule
  ReplayCursor resumed;
  bool replaying = false;
  bool handOverShowing = false;  // handed over, shown from the next refresh's start
  std::int64_t resumeEndUs = 0;
  // The last delivery that pressed a key: where the game's ending began.
  std::int64_t lastMakeUs = -1;
  NotedDataFiles notedData;
  // The page's bytes delivered during the call now running, recorded at its
  // end, at the virtual time the call moves to.
  std::uint8_t deliveredBytes[256] = {};
  int deliveredCount = 0;
  // RGBA bytes, as a canvas takes them: rows of surfaceWidth pixels.
  std::uint32_t pixels[static_cast<std::size_t>(maxPictureWidth) * maxPictureHeight] = {};
};

}  // namespace velmora
