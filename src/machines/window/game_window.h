// The window on the main thread: it owns SDL, runs the game on a thread of its
// own (WindowMachine), turns SDL's events into the game's key bytes and the
// window's own keys, and shows the newest finished frame.
//
// The main thread turns key events into set-1 bytes and queues them for the
// game thread, which hands them to keyboardInterrupt in its next machine call
// (the game reads its keys only between calls). Because the game runs on a
// thread of its own, the window answers its close button even in the middle
// of the credits' four-second pause. It shows the newest finished frame when
// one arrives; a frame equal to the one already handed over wakes nobody, so
// waits, menus and text boxes cost it nothing.
#pragma once

#include <SDL2/SDL.h>

#include <cstdint>

#include "machines/window/captures.h"
#include "machines/window/sdl_gamepad.h"
#include "machines/window/window_link.h"
#include "machines/window/window_machine.h"
#include "machines/window/window_renderer.h"
#include "platform/frame_buffers.h"
#include "platform/held_keys.h"
#include "platform/machine.h"
#include "sessions/window_session.h"

namespace velmora {

class GameWindow {
 public:
  GameWindow();
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;

  // Opens SDL, runs the game thread, handles events until the game ends;
  // returns the game's exit status.
  int run(ProgramEntry program, const WindowSession& session);

 private:
  bool openWindow();
  void handleEvent(const SDL_Event& event);
  void handleKey(const SDL_KeyboardEvent& key);
  void applyDisplayMode();
  void show();
  static void queueKeyByte(std::uint8_t byte);

  WindowLink link;
  WindowMachine machine{link};
  int exitStatus = 0;  // the game thread's, read after it ended

  SDL_Window* window = nullptr;
  WindowRenderer renderer;
  std::uint64_t shownSerial = 0;
  bool redrawWanted = false;
  int shownProgress = -1;  // the replay's, in the title
  DisplayMode shownMode = DisplayMode::text;
  HeldKeys keys{queueKeyByte};
  Gamepads gamepads{keys};
  bool enterSwallowed = false;
  Captures captures;
  bool screenshotWanted = false;  // F12: taken when the frame is next drawn
  std::uint8_t localFrame[screenBytes] = {};
  std::uint8_t localDac[768] = {};
};

}  // namespace velmora
