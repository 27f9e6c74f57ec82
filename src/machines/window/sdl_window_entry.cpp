#include "machines/window/sdl_window_entry.h"

#include <cstdio>

#include "machines/window/display_check.h"
#include "machines/window/game_window.h"

namespace velmora {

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
