/*
 * Merges several key sources into one stream of scancode bytes, through a mask per code with one
 * bit for each source. Code 0 is ignored throughout.
 */
#include "platform/held_keys.h"

#include "platform/scancodes.h"

namespace velmora {

namespace {
std::uint8_t bitOf(KeySource source) { return static_cast<std::uint8_t>(1u << static_cast<int>(source)); }
}  // namespace

void HeldKeys::send(std::uint8_t code, bool pressed) {
  const ScancodeBytes bytes = pressed ? pressBytes(code) : releaseBytes(code);
  for (int i = 0; i < bytes.count; ++i) sink(bytes.bytes[i]);
}

void HeldKeys::press(std::uint8_t code, KeySource source) {
  if (code == 0) return;
  holders[code] |= bitOf(source);
  send(code, true);
}

void HeldKeys::release(std::uint8_t code, KeySource source) {
  if (code == 0 || (holders[code] & bitOf(source)) == 0) return;
  holders[code] &= static_cast<std::uint8_t>(~bitOf(source));
  // With keyboard and pad0 holding, the mask is 3; releasing pad0 leaves 1 and sends nothing.
  if (holders[code] == 0) send(code, false);
}

void HeldKeys::hold(std::uint8_t code, KeySource source, bool held) {
  // An unchanged state returns here, so a caller can report it repeatedly without producing
  // repeats, unlike press.
  if (code == 0 || ((holders[code] & bitOf(source)) != 0) == held) return;
  if (held) {
    const bool first = holders[code] == 0;
    holders[code] |= bitOf(source);
    if (first) send(code, true);
  } else {
    release(code, source);
  }
}

void HeldKeys::releaseSource(KeySource source) {
  for (int code = 1; code < 256; ++code) release(static_cast<std::uint8_t>(code), source);
}

void HeldKeys::releaseAll() {
  for (int code = 1; code < 256; ++code) {
    if (holders[code] == 0) continue;
    // Cleared before sending, so held already answers false if the sink asks.
    holders[code] = 0;
    send(static_cast<std::uint8_t>(code), false);
  }
}

}  // namespace velmora
