// A game controller plays as the keyboard: SDL's virtual joystick stands in
// for a real pad, and what reaches the game is the keyboard's set-1 bytes.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "machines/window/sdl_gamepad.h"
#include "platform/held_keys.h"
#include "platform/keyboard.h"
#include "platform/scancodes.h"

namespace velmora {
namespace {

// At file scope because recordAndDeliver is a plain function with no fixture to reach. It outlives
// each test, so SetUp empties it.
std::vector<std::uint8_t> sentBytes;

// Noting the byte and then passing it to the keyboard handler lets one press be checked twice: as
// bytes in sentBytes, and as a KeyTable entry through held().
void recordAndDeliver(std::uint8_t byte) {
  sentBytes.push_back(byte);
  keyboardInterrupt(byte);
}

// KeyTable as the game's keyDown reads it (without a machine to poll).
bool held(std::uint8_t code) { return KeyTable[code].load() != 0; }

// Copies just the first count bytes of the array, so comparing with sentBytes checks the length
// too, and a byte sent twice fails.
std::vector<std::uint8_t> bytesOf(ScancodeBytes bytes) { return {bytes.bytes, bytes.bytes + bytes.count}; }

class VirtualPad : public ::testing::Test {
 protected:
  void SetUp() override {
    // No window has focus in a test; controller events must still come.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    ASSERT_EQ(SDL_Init(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    installKeyboard();
    sentBytes.clear();
  }

  void TearDown() override {
    // The pads and the test's own handles are closed before their devices are detached, and
    // SDL_Quit comes last because the steps before it still call SDL. Detaching index 0 repeatedly
    // works because the remaining devices move down.
    pads.closeAll();
    for (SDL_Joystick* stick : sticks) SDL_JoystickClose(stick);
    while (SDL_NumJoysticks() > 0) SDL_JoystickDetachVirtual(0);
    restoreKeyboard();
    SDL_Quit();
  }

  // Plugs in a pad; returns its joystick, through which the test moves it.
  SDL_Joystick* plugIn() {
    // With as many axes and buttons as SDL's controller enums have, press() and tilt() can pass
    // enum values straight through as raw joystick indexes. There are no hats, so the D-pad is
    // four buttons.
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                SDL_CONTROLLER_BUTTON_MAX, 0);
    EXPECT_GE(index, 0) << SDL_GetError();
    SDL_Joystick* stick = SDL_JoystickOpen(index);
    sticks.push_back(stick);
    // Delivers the device-added event now, so connected() already counts the pad when plugIn()
    // returns.
    pump();
    return stick;
  }

  void unplug(SDL_Joystick* stick) {
    // The instance ID is read while the handle is still open. It stays with the device, whereas a
    // device index can shift as others come and go, so the loop below looks up the current index
    // to detach.
    const SDL_JoystickID id = SDL_JoystickInstanceID(stick);
    SDL_JoystickClose(stick);
    // Otherwise TearDown would close this handle a second time.
    std::erase(sticks, stick);
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
      if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
    pump();
  }

  void press(SDL_Joystick* stick, SDL_GameControllerButton button, bool down) {
    SDL_JoystickSetVirtualButton(stick, button, down ? 1 : 0);
    pump();
  }

  void tilt(SDL_Joystick* stick, SDL_GameControllerAxis axis, int position) {
    SDL_JoystickSetVirtualAxis(stick, axis, static_cast<Sint16>(position));
    pump();
  }

  // Setting a virtual button or axis only stores the new state; the update turns it into events,
  // which go through pads and keys to recordAndDeliver. Once this returns, held() and sentBytes
  // can be checked without waiting.
  void pump() {
    SDL_GameControllerUpdate();
    SDL_Event event;
    while (SDL_PollEvent(&event)) pads.handleEvent(event);
  }

  // Must be declared before pads, which is constructed from it.
  HeldKeys keys{recordAndDeliver};
  Gamepads pads{keys};
  std::vector<SDL_Joystick*> sticks;
};

TEST_F(VirtualPad, EachButtonHoldsItsKeyAndSendsTheKeyboardsBytes) {
  SDL_Joystick* stick = plugIn();
  ASSERT_EQ(pads.connected(), 1);
  const struct {
    SDL_GameControllerButton button;
    std::uint8_t code;
  } cases[] = {
      {SDL_CONTROLLER_BUTTON_DPAD_UP, key::up},
      {SDL_CONTROLLER_BUTTON_DPAD_DOWN, key::down},
      {SDL_CONTROLLER_BUTTON_DPAD_LEFT, key::left},
      {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, key::right},
      {SDL_CONTROLLER_BUTTON_A, key::space},
      {SDL_CONTROLLER_BUTTON_B, key::esc},
      {SDL_CONTROLLER_BUTTON_START, key::enter},
      {SDL_CONTROLLER_BUTTON_BACK, key::tab},
      {SDL_CONTROLLER_BUTTON_X, key::leftShift},
      {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, key::leftShift},
      {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, key::leftShift},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(SDL_GameControllerGetStringForButton(c.button));
    sentBytes.clear();
    press(stick, c.button, true);
    EXPECT_TRUE(held(c.code));
    EXPECT_EQ(sentBytes, bytesOf(pressBytes(c.code)));
    // Cleared again so the release is compared without the press bytes before it.
    sentBytes.clear();
    press(stick, c.button, false);
    EXPECT_FALSE(held(c.code));
    EXPECT_EQ(sentBytes, bytesOf(releaseBytes(c.code)));
  }
  // Buttons the game has no key for send nothing.
  sentBytes.clear();
  press(stick, SDL_CONTROLLER_BUTTON_Y, true);
  press(stick, SDL_CONTROLLER_BUTTON_GUIDE, true);
  EXPECT_TRUE(sentBytes.empty());
}

TEST_F(VirtualPad, TheLeftStickIsTheArrowsAndDoesNotChatterAtItsThreshold) {
  SDL_Joystick* stick = plugIn();
  const struct {
    SDL_GameControllerAxis axis;
    int position;
    std::uint8_t code;
  } cases[] = {
      {SDL_CONTROLLER_AXIS_LEFTX, -32768, key::left},
      {SDL_CONTROLLER_AXIS_LEFTX, 32767, key::right},
      {SDL_CONTROLLER_AXIS_LEFTY, -32768, key::up},
      {SDL_CONTROLLER_AXIS_LEFTY, 32767, key::down},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.code));
    // Keeps the halfway position on the tested side: for Left, the stick goes to -14000 (not
    // held), -32768 (held), -14000 (still held), then 0 (released).
    const int sign = c.position < 0 ? -1 : 1;
    tilt(stick, c.axis, sign * 14000);  // between the two thresholds, from rest
    EXPECT_FALSE(held(c.code));
    tilt(stick, c.axis, c.position);
    EXPECT_TRUE(held(c.code));
    tilt(stick, c.axis, sign * 14000);  // the same place, now coming back
    EXPECT_TRUE(held(c.code));
    tilt(stick, c.axis, 0);
    EXPECT_FALSE(held(c.code));
  }
  // The right stick is no arrow.
  sentBytes.clear();
  tilt(stick, SDL_CONTROLLER_AXIS_RIGHTX, 32767);
  EXPECT_TRUE(sentBytes.empty());
}

TEST_F(VirtualPad, AKeyHeldTwiceIsReleasedOnlyWhenBothLetGo) {
  SDL_Joystick* stick = plugIn();
  press(stick, SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
  tilt(stick, SDL_CONTROLLER_AXIS_LEFTX, -32768);
  press(stick, SDL_CONTROLLER_BUTTON_DPAD_LEFT, false);
  EXPECT_TRUE(held(key::left)) << "the stick still holds Left";
  // Goes straight to keys, bypassing SDL, as a second source for Left while the stick still holds
  // it. Centring the stick then leaves the keyboard as the last holder.
  keys.press(key::left, KeySource::keyboard);
  tilt(stick, SDL_CONTROLLER_AXIS_LEFTX, 0);
  EXPECT_TRUE(held(key::left)) << "the keyboard still holds Left";
  keys.release(key::left, KeySource::keyboard);
  EXPECT_FALSE(held(key::left));
}

TEST_F(VirtualPad, PadsComeAndGoWhileTheGameRuns) {
  SDL_Joystick* first = plugIn();
  press(first, SDL_CONTROLLER_BUTTON_A, true);
  ASSERT_TRUE(held(key::space));
  // Space is still down here, so its release has to come from the removal itself, with no
  // button-up from the test.
  unplug(first);
  EXPECT_EQ(pads.connected(), 0);
  EXPECT_FALSE(held(key::space)) << "a pad pulled out lets go of its keys";

  SDL_Joystick* second = plugIn();
  EXPECT_EQ(pads.connected(), 1);
  press(second, SDL_CONTROLLER_BUTTON_START, true);
  EXPECT_TRUE(held(key::enter));
}

}  // namespace
}  // namespace velmora
