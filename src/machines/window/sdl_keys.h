// SDL's keyboard scancodes as the PC keyboard's set-1 key codes.
#pragma once

#include <SDL2/SDL_scancode.h>

#include <cstdint>

namespace velmora {

// The KeyTable code of a key (make code, +128 for keys sent after 0xE0), or 0
// for a key the PC keyboard does not have.
std::uint8_t set1CodeForScancode(SDL_Scancode scancode);

}  // namespace velmora
