// Set-1 scancode bytes for a key code of KeyTable: codes 128..255 are sent
// after the 0xE0 prefix, releases have bit 7 set.
#pragma once

#include <cstdint>

namespace velmora {

struct ScancodeBytes {
  std::uint8_t count;
  std::uint8_t bytes[2];
};

constexpr ScancodeBytes pressBytes(std::uint8_t code) {
  if (code & 0x80) return {2, {0xE0, static_cast<std::uint8_t>(code & 0x7F)}};
  return {1, {code, 0}};
}

constexpr ScancodeBytes releaseBytes(std::uint8_t code) {
  if (code & 0x80) return {2, {0xE0, static_cast<std::uint8_t>(code | 0x80)}};
  return {1, {static_cast<std::uint8_t>(code | 0x80), 0}};
}

// Pause has no release: it sends its press and release at once, behind 0xE1
// prefixes, and the key handler reads the bytes as they come.
constexpr std::uint8_t pauseKeyBytes[6] = {0xE1, 0x1D, 0x45, 0xE1, 0x9D, 0xC5};

}  // namespace velmora
