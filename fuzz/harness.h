// What every fuzz target shares: the base files that fuzz bytes are laid over,
// a fresh game state for every input, and a run of the game on the headless
// machine that ends however the game ends (returning, a fatal exit, or the
// machine stopping it after a bounded number of refreshes).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/key_script.h"

namespace velmora::fuzz {

using Bytes = std::vector<std::uint8_t>;

// Real files from our data, checked in with the seed corpora.
const Bytes& baseMap();
const Bytes& baseItems();
const Bytes& baseIntro();

// The base with the input written over its start; an input longer than the
// base makes a file longer than its format.
Bytes laidOver(const Bytes& base, const std::uint8_t* data, std::size_t size);

// Writes a data file into the run's folder, the current directory of the game.
void writeDataFile(const char* name, const Bytes& contents);

// A key press or release delivered as raw scancode bytes at a refresh.
KeyEvent scancodeAt(std::int64_t refresh, std::uint8_t scancode);
// Keys held from refresh 1, once start-up has installed the handler.
std::vector<KeyEvent> heldFromStart(std::initializer_list<std::uint8_t> codes);

enum class End { returned, fatal, stopped };

struct Outcome {
  End end = End::returned;
  int status = 0;
  std::string console;
  bool textMode = false;       // the display after the run
  bool keyboardOwned = false;  // the game's handler still installed
};

// Resets every subsystem, runs body on a fresh headless machine with these key
// events, and gives back every buffer afterwards.
Outcome runGame(std::vector<KeyEvent> events, std::int64_t maxRefreshes, const std::function<void()>& body);

}  // namespace velmora::fuzz
