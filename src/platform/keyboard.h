// The keyboard as held states. The handler turns the controller's set-1
// scancode bytes into KeyTable; the game only ever asks whether a key is down
// right now. Nothing is queued or counted: a key acts for as long as it is held.
#pragma once

#include <atomic>
#include <cstdint>

namespace velmora {

// Make codes of set 1; keys sent after the 0xE0 prefix get +128.
namespace key {
constexpr std::uint8_t esc = 1;
constexpr std::uint8_t tab = 15;
constexpr std::uint8_t enter = 28;
constexpr std::uint8_t leftShift = 42;
constexpr std::uint8_t space = 57;
constexpr std::uint8_t up = 200;
constexpr std::uint8_t left = 203;
constexpr std::uint8_t right = 205;
constexpr std::uint8_t down = 208;
}  // namespace key

// Written only by keyboardInterrupt, read by keyDown. The window delivers bytes
// from another thread, as the interrupt did between any two instructions; one
// byte at a time, read and written whole, so relaxed atomics are enough.
extern std::atomic<std::uint8_t> KeyTable[256];
extern std::uint8_t extendedPrefix;  // 0, or 128 after an 0xE0 byte

void installKeyboard();
void restoreKeyboard();
bool keyboardInstalled();

// Nonzero while the key is held. Never waits, never consumes anything.
std::uint8_t keyDown(std::uint8_t code);

// The handler, entered once for each byte the keyboard controller delivers.
void keyboardInterrupt(std::uint8_t scancode);

}  // namespace velmora
