/*
 * Takes a non-empty environment variable as proof enough; nothing here connects to the display it
 * names.
 */
#include <cstdlib>
#include <initializer_list>

#include "machines/window/display_check.h"

namespace velmora {

bool haveDisplay() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && value[0] != '\0') return true;
  }
  return false;
}

}  // namespace velmora
