#include "machines/window/sdl_window_entry.h"

#include <cstdio>
#include <cstdlib>

#include "machines/window/game_window.h"

namespace velmora {

namespace {
// Without a display SDL falls back to a driver that shows nothing, and the
// game would play unseen for ever. A driver named on purpose is taken as it is.
bool haveDisplay() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && value[0] != '\0') return true;
  }
  return false;
}
}  // namespace

int runInWindow(ProgramEntry program, const WindowSession& session) {
  if (!haveDisplay()) {
    std::fputs(
        "velmora: no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set); "
        "velmora-headless runs the game without one\n",
        stderr);
    return 1;
  }
  static GameWindow window;  // too large for the stack; lives for the run
  return window.run(program, session);
}

}  // namespace velmora
