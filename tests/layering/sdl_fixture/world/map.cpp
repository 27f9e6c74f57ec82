// A game file that knows SDL: only the window may.
#include <SDL2/SDL_keyboard.h>

#include <cstdint>
