// The SDL2 window as the game's machine.
//
// Threads: the game is written as blocking loops that poll held keys and wait
// for retraces, as it was on DOS. Those loops run on a game thread of their
// own, paced by a steady 70.086 Hz clock. The main thread owns SDL: it turns
// key events into set-1 bytes and queues them for the game thread, which hands
// them to keyboardInterrupt in its next machine call (the game reads its keys
// only between calls), and it shows the newest finished frame at each monitor
// refresh with vsync. So neither a slow monitor nor a slow frame can
// stretch the game's clock, and the window answers its close button even in
// the middle of the credits' four-second pause.
//
// Frame pacing: vsync is on, and each monitor refresh shows the newest frame
// the game has finished. On a 60 Hz monitor seven game refreshes fall into six
// monitor refreshes, so one frame in seven is never shown; a scroll moves
// unevenly by that one frame, and nothing is slowed or dropped from the
// game's own clock. Frames are never blended or interpolated: the game must
// look as it did, every picture one that mode 13h could have shown. A frame
// equal to the one already handed over wakes nobody, so waits, menus and text
// boxes cost the main thread nothing. A game loop spinning on a key sleeps
// after a burst of polls until a key event or the next refresh boundary.
//
// Drawing: with a GPU, the 320 x 200 frame is uploaded and scaled there. Where
// the only OpenGL is drawn by the CPU, each changed frame goes in one pass
// through the palette and the scale into the window surface, and only the
// rows that changed are copied to the display (no vsync there: the X server
// takes the rows as they come).
//
// Sessions: beside its real clock the game thread keeps the headless runner's
// virtual one, moved by the same calls. Every key byte is stamped with the
// virtual time of the call that delivered it, so a recording of them (and of
// the calendar times read) replays headless to the same frames. Resuming runs
// a recording on the virtual clock alone, unseen and at full speed, then hands
// the game to the player with the real clock re-anchored.
#pragma once

#include <SDL2/SDL.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "machines/window/captures.h"
#include "machines/window/key_queue.h"
#include "machines/window/sdl_gamepad.h"
#include "platform/frame_buffers.h"
#include "platform/held_keys.h"
#include "platform/machine.h"
#include "scaler/one_pass_scaler.h"
#include "sessions/replay_cursor.h"
#include "sessions/session_recorder.h"
#include "sessions/virtual_clock.h"
#include "sessions/window_session.h"

namespace velmora {

class SdlMachine final : public Machine {
 public:
  SdlMachine();
  ~SdlMachine() override;

  // On the main thread: opens SDL, runs the game thread, handles events until
  // the game ends; returns the game's exit status.
  int run(ProgramEntry program, const WindowSession& session);

  // Game thread.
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

 private:
  friend class VirtualClock;
  using Clock = std::chrono::steady_clock;

  // Main thread, before the game starts: reads the recording resumed and
  // opens the one written; false with the exit status.
  bool prepareSession(int& status);

  // Game thread: the virtual clock and its moments (a resumed recording's
  // events, the refreshes).
  void advanceVirtual(std::int64_t targetUs);
  std::int64_t nextUs() const;
  void happen();
  void beginRefresh(std::int64_t refresh);
  void verifyCheck(std::int64_t refresh);
  void deliverQueuedKeys();
  void deliverBytes(const std::uint8_t* bytes, int count);
  void handOver();

  // Game thread.
  void publishFrame();
  void sleepUntil(Clock::time_point deadline);
  void answerClose();
  Clock::time_point refreshStart(std::int64_t refresh) const;
  std::int64_t refreshAfter(Clock::time_point now) const;

  // Main thread.
  bool openWindow();
  void handleEvent(const SDL_Event& event);
  void handleKey(const SDL_KeyboardEvent& key);
  void applyDisplayMode();
  void render();
  void takeScreenshot();
  void renderWithTextures();
  bool renderToSurface();
  bool openSoftwareRenderer();
  bool prepareFrameTexture();
  bool prepareScaler(int factor);
  void wakeMainThread();
  void keyArrived();
  static void queueKeyByte(std::uint8_t byte);

  // Shared between the threads.
  std::mutex frameLock;
  std::uint8_t sharedFrame[screenBytes] = {};
  std::uint8_t sharedDac[768] = {};
  std::atomic<std::uint64_t> frameSerial{0};
  std::atomic<bool> wakePending{false};
  std::atomic<bool> closeWanted{false};
  std::atomic<bool> gameEnded{false};
  std::atomic<DisplayMode> wantedMode{DisplayMode::text};
  std::atomic<std::uint64_t> keySerial{0};  // key events handed to the game
  KeyByteQueue keyBytes;
  std::mutex sleepLock;
  std::condition_variable sleeper;
  int exitStatus = 0;

  WindowSession session;

  // Game thread only.
  bool displayDirty = false;
  int pollsWithoutWait = 0;
  std::uint64_t polledKeySerial = 0;  // keySerial as the last poll found it
  Clock::time_point clockStart;
  std::int64_t refreshCount = 0;
  VirtualClock virtualClock;
  DisplaySums sums;
  DisplayMode virtualMode = DisplayMode::text;
  bool advanced = false;  // the last machine call moved the virtual clock
  bool closeAnswered = false;
  SessionRecorder recorder;
  ReplayCursor resumed;  // while replaying: the recording resumed
  bool replaying = false;
  std::int64_t resumeEndUs = 0;
  std::uint8_t takenBytes[KeyByteQueue::capacity] = {};
  bool consoleLineOpen = false;  // the last console text ended mid-line

  // Main thread only.
  SDL_Window* window = nullptr;
  // Drawn by the CPU: no renderer, the frame goes straight into the window's
  // surface in one pass.
  bool onePass = false;
  OnePassScaler scaler;
  int surfaceWidth = 0, surfaceHeight = 0;
  bool surfaceFresh = false;  // nothing of the picture drawn since it was laid out
  std::uint32_t surfaceColours[256] = {};
  std::uint8_t coloursDac[768] = {};
  std::uint8_t surfaceFrame[screenBytes] = {};
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* frameTexture = nullptr;   // 320 x 200, nearest (linear at a factor of one)
  SDL_Texture* scaledTexture = nullptr;  // whole multiple of it, drawn linear
  int scaledFactor = 0;
  std::uint32_t wakeEvent = 0;
  std::uint64_t shownSerial = 0;
  bool redrawWanted = false;
  DisplayMode shownMode = DisplayMode::text;
  HeldKeys keys{queueKeyByte};
  Gamepads gamepads{keys};
  bool enterSwallowed = false;
  Captures captures;
  bool screenshotWanted = false;  // F12: taken when the frame is next drawn
  std::uint8_t localFrame[screenBytes] = {};
  std::uint8_t localDac[768] = {};
  std::uint32_t pixels[screenBytes] = {};
};

}  // namespace velmora
