#include "platform/keyboard.h"

#include "platform/machine.h"

namespace velmora {

std::atomic<std::uint8_t> KeyTable[256];
std::uint8_t extendedPrefix = 0;
static std::atomic<bool> installed{false};

void installKeyboard() {
  if (installed.load()) return;
  for (auto& state : KeyTable) state.store(0, std::memory_order_relaxed);
  installed.store(true);
}

void restoreKeyboard() { installed.store(false); }

bool keyboardInstalled() { return installed.load(); }

std::uint8_t keyDown(std::uint8_t code) {
  machine().keyPolled();
  return KeyTable[code].load(std::memory_order_relaxed);
}

void keyboardInterrupt(std::uint8_t scancode) {
  if (scancode == 0xE0) {
    extendedPrefix = 128;  // it stays for the next byte
    return;
  }
  const auto code = static_cast<std::uint8_t>((scancode & 0x7F) + extendedPrefix);
  // Bit 7 marks a release; every other byte is a press, the keyboard's own
  // auto-repeat included. 0xE1 (Pause) therefore releases code 97, which no
  // key has.
  KeyTable[code].store((scancode & 0x80) ? 0 : 1, std::memory_order_relaxed);
  extendedPrefix = 0;
}

}  // namespace velmora
