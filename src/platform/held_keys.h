// Keys held by any of the window's sources: the keyboard and each game
// controller. The game sees one keyboard, so a key is pressed when the first
// source takes it and released only when the last one lets go; both travel as
// the set-1 bytes the keyboard controller would have sent.
#pragma once

#include <cstdint>

namespace velmora {

enum class KeySource : std::uint8_t { keyboard = 0, pad0, pad1, pad2, pad3 };
constexpr int keySourceCount = 5;

class HeldKeys {
 public:
  using ByteSink = void (*)(std::uint8_t byte);
  explicit HeldKeys(ByteSink sink) : sink(sink) {}

  // A press from a source that already holds the key is sent again, as a
  // keyboard's typematic repeats its make code.
  void press(std::uint8_t code, KeySource source);
  void release(std::uint8_t code, KeySource source);
  // Sets whether a source holds the key, sending only the changes.
  void hold(std::uint8_t code, KeySource source, bool held);
  void releaseSource(KeySource source);
  void releaseAll();

  bool held(std::uint8_t code) const { return holders[code] != 0; }

 private:
  void send(std::uint8_t code, bool pressed);

  ByteSink sink;
  std::uint8_t holders[256] = {};  // one bit per KeySource
};

}  // namespace velmora
