// Game controllers as the keyboard, as players of ports on handheld PCs
// expect: the d-pad and the left stick are the arrow keys, A is Space, B is
// Esc, Start is Enter, Back is Tab, X and the shoulder buttons are Left Shift.
// Controllers come and go while the game runs; one that goes lets go of its keys.
#pragma once

#include <SDL2/SDL.h>

#include <cstdint>

#include "platform/held_keys.h"

namespace velmora {

class Gamepads {
 public:
  static constexpr int maxPads = 4;

  explicit Gamepads(HeldKeys& keys) : keys(keys) {}
  ~Gamepads();
  Gamepads(const Gamepads&) = delete;
  Gamepads& operator=(const Gamepads&) = delete;

  // Controller events (added, removed, buttons, axes); others are ignored.
  void handleEvent(const SDL_Event& event);
  void closeAll();
  int connected() const;

 private:
  struct Pad {
    SDL_GameController* controller = nullptr;
    SDL_JoystickID id = -1;
    bool stick[4] = {};  // left, right, up, down, with hysteresis
  };

  void open(int deviceIndex);
  void close(SDL_JoystickID id);
  void readPad(int slot);
  Pad* padFor(SDL_JoystickID id);

  HeldKeys& keys;
  Pad pads[maxPads];
};

}  // namespace velmora
