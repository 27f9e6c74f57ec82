// The window's keys arrive as the PC keyboard's set-1 codes.
#include "machines/window/sdl_keys.h"

#include <SDL2/SDL_keyboard.h>
#include <gtest/gtest.h>

#include "platform/keyboard.h"
#include "platform/scancodes.h"

namespace velmora {
namespace {

// Each row pairs an SDL scancode with the single byte expected for it. Twin keys need codes of
// their own: right Ctrl is 157, which is left Ctrl's 29 plus 128.
TEST(WindowKeys, GameKeysMapToTheirSet1Codes) {
  const struct {
    SDL_Scancode scancode;
    std::uint8_t code;
  } cases[] = {
      {SDL_SCANCODE_ESCAPE, key::esc},
      {SDL_SCANCODE_TAB, key::tab},
      {SDL_SCANCODE_RETURN, key::enter},
      {SDL_SCANCODE_LSHIFT, key::leftShift},
      {SDL_SCANCODE_SPACE, key::space},
      {SDL_SCANCODE_UP, key::up},
      {SDL_SCANCODE_LEFT, key::left},
      {SDL_SCANCODE_RIGHT, key::right},
      {SDL_SCANCODE_DOWN, key::down},
      {SDL_SCANCODE_A, 0x1E},
      {SDL_SCANCODE_Q, 0x10},
      {SDL_SCANCODE_M, 0x32},
      {SDL_SCANCODE_1, 0x02},
      {SDL_SCANCODE_0, 0x0B},
      {SDL_SCANCODE_F10, 0x44},
      {SDL_SCANCODE_F12, 0x58},
      {SDL_SCANCODE_RSHIFT, 0x36},
      {SDL_SCANCODE_KP_8, 0x48},
      {SDL_SCANCODE_RCTRL, 157},
      {SDL_SCANCODE_KP_ENTER, 156},
      {SDL_SCANCODE_LCTRL, 29},
  };
  // A mismatch does not stop the loop, so one run reports every wrong key by its SDL name.
  for (const auto& c : cases)
    EXPECT_EQ(set1CodeForScancode(c.scancode), c.code) << SDL_GetScancodeName(c.scancode);
  // A key with no mapping gives 0, not another key's code.
  EXPECT_EQ(set1CodeForScancode(SDL_SCANCODE_AUDIONEXT), 0);
}

TEST(WindowKeys, ExtendedKeysSendThePrefixAndKeypadArrowsDoNotLookLikeCursorKeys) {
  const ScancodeBytes up = pressBytes(set1CodeForScancode(SDL_SCANCODE_UP));
  EXPECT_EQ(up.count, 2);
  EXPECT_EQ(up.bytes[0], 0xE0);
  EXPECT_EQ(up.bytes[1], 0x48);
  // A release sets the top bit of the press's last byte: 0x48 + 0x80 = 0xC8.
  const ScancodeBytes released = releaseBytes(set1CodeForScancode(SDL_SCANCODE_UP));
  EXPECT_EQ(released.bytes[1], 0xC8);
  // Keypad 8 shares 0x48 with the up arrow, so only the absent 0xE0 tells them apart.
  const ScancodeBytes keypad = pressBytes(set1CodeForScancode(SDL_SCANCODE_KP_8));
  EXPECT_EQ(keypad.count, 1);
  EXPECT_EQ(keypad.bytes[0], 0x48);
}

}  // namespace
}  // namespace velmora
