/*
 * Turns controller state into held keys. Device events fill or empty one of four slots; button and
 * axis events lead to readPad, which polls that slot's pad and passes its full key state to
 * HeldKeys. Each slot has its own KeySource, so closing a pad releases just what that pad held.
 */
#include "machines/window/sdl_gamepad.h"

#include "platform/keyboard.h"

namespace velmora {

namespace {

struct ButtonKey {
  SDL_GameControllerButton button;
  std::uint8_t code;
};

constexpr ButtonKey buttonKeys[] = {
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, key::left},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, key::right},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, key::up},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, key::down},
    {SDL_CONTROLLER_BUTTON_A, key::space},
    {SDL_CONTROLLER_BUTTON_B, key::esc},
    {SDL_CONTROLLER_BUTTON_START, key::enter},
    {SDL_CONTROLLER_BUTTON_BACK, key::tab},
    {SDL_CONTROLLER_BUTTON_X, key::leftShift},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, key::leftShift},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, key::leftShift},
};

// Every key a controller can hold, in the order of Pad::stick for the arrows.
constexpr std::uint8_t stickKeys[4] = {key::left, key::right, key::up, key::down};
constexpr std::uint8_t padKeys[] = {key::left, key::right, key::up,  key::down,     key::space,
                                    key::esc,  key::enter, key::tab, key::leftShift};

// Half-way out presses an arrow; it lets go only back inside a third, so a
// stick resting near the threshold does not chatter.
constexpr int stickPress = 16384;
constexpr int stickRelease = 10923;

// Between the two thresholds the previous state stands: 12000 keeps a held arrow down but does not
// press one that is up.
bool stickHeld(bool wasHeld, int position) {
  return wasHeld ? position > stickRelease : position >= stickPress;
}

}  // namespace

// GameWindow::run calls closeAll before SDL_Quit, so after a played game this finds no open slot.
Gamepads::~Gamepads() { closeAll(); }

int Gamepads::connected() const {
  int count = 0;
  for (const Pad& pad : pads) count += pad.controller != nullptr;
  return count;
}

Gamepads::Pad* Gamepads::padFor(SDL_JoystickID id) {
  for (Pad& pad : pads)
    if (pad.controller != nullptr && pad.id == id) return &pad;
  return nullptr;
}

void Gamepads::handleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
      // For an added device SDL gives a device index here, for a removed one an instance id.
      open(event.cdevice.which);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      close(event.cdevice.which);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
    case SDL_CONTROLLERAXISMOTION:
      // The event only says that something changed; the pad's whole state
      // decides, so a d-pad and a stick holding the same arrow agree.
      if (Pad* pad = padFor(event.type == SDL_CONTROLLERAXISMOTION ? event.caxis.which : event.cbutton.which))
        readPad(static_cast<int>(pad - pads));
      break;
    default:
      break;
  }
}

// With all four slots taken a further controller is ignored; a failed open leaves its slot empty.
void Gamepads::open(int deviceIndex) {
  const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  if (padFor(id) != nullptr) return;  // announced twice: at start-up and by hot-plug
  for (Pad& pad : pads) {
    if (pad.controller != nullptr) continue;
    pad = Pad{};
    pad.controller = SDL_GameControllerOpen(deviceIndex);
    if (pad.controller == nullptr) return;
    pad.id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad.controller));
    readPad(static_cast<int>(&pad - pads));
    return;
  }
}

void Gamepads::close(SDL_JoystickID id) {
  Pad* pad = padFor(id);
  if (pad == nullptr) return;
  // The slot number picks the source, so KeySource's pad values must be consecutive from pad0.
  keys.releaseSource(static_cast<KeySource>(static_cast<int>(KeySource::pad0) + (pad - pads)));
  SDL_GameControllerClose(pad->controller);
  *pad = Pad{};
}

void Gamepads::closeAll() {
  for (Pad& pad : pads)
    if (pad.controller != nullptr) close(pad.id);
}

void Gamepads::readPad(int slot) {
  Pad& pad = pads[slot];
  const auto source = static_cast<KeySource>(static_cast<int>(KeySource::pad0) + slot);
  const int x = SDL_GameControllerGetAxis(pad.controller, SDL_CONTROLLER_AXIS_LEFTX);
  const int y = SDL_GameControllerGetAxis(pad.controller, SDL_CONTROLLER_AXIS_LEFTY);
  // SDL's y axis grows downwards, so up is -y; as an int, -32768 negates to 32768 without
  // overflow.
  const int outward[4] = {-x, x, -y, y};
  for (int direction = 0; direction < 4; ++direction)
    pad.stick[direction] = stickHeld(pad.stick[direction], outward[direction]);

  // Stick and buttons are merged before anything is sent: with X and a shoulder both down, letting
  // go of one keeps Left Shift held.
  bool wanted[256] = {};
  for (int direction = 0; direction < 4; ++direction)
    if (pad.stick[direction]) wanted[stickKeys[direction]] = true;
  for (const ButtonKey& entry : buttonKeys)
    if (SDL_GameControllerGetButton(pad.controller, entry.button)) wanted[entry.code] = true;
  // Unwanted keys are passed too, which is how they get released; a code missing from padKeys
  // would never be sent.
  for (std::uint8_t code : padKeys) keys.hold(code, source, wanted[code]);
}

}  // namespace velmora
