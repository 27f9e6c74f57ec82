// What every fuzz target shares: the base files that fuzz bytes are laid over
// (the data files of this build), one private folder for the files an input
// becomes, a fresh game state for every input, and a run of the game on the
// headless machine that ends however the game ends (returning, a fatal exit,
// or the machine stopping it after a bounded number of refreshes).
//
// Nothing here changes the process's directory: the game opens its data files
// in the run folder through setDataDirectory, the tools get full paths.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "sessions/key_script.h"

namespace velmora::fuzz {

using Bytes = std::vector<std::uint8_t>;

// The data files this build compiled from data/.
const Bytes& baseMap();  // "maps.001"
const Bytes& baseItems();
const Bytes& baseIntro();
// Every map file of the build, by name, in name order.
struct NamedFile {
  std::string name;
  Bytes bytes;
};
const std::vector<NamedFile>& baseMaps();

// A source file of the repository's data/ folder, e.g. "items.csv".
Bytes sourceData(const std::string& relativePath);

// The base with the input written over its start; an input longer than the
// base makes a file longer than its format.
Bytes laidOver(const Bytes& base, const std::uint8_t* data, std::size_t size);

// The folder of this process's files, made on first use and removed at exit.
const std::string& runFolder();

// Writes a data file into the run folder, where the game opens it; a file
// already holding these bytes is left alone.
void writeDataFile(const std::string& name, const Bytes& contents);

// Bytes at offsets: what an input changes in a base file. Kept in one vector,
// so that an input allocates as much as it frees and libFuzzer's leak check
// has no reason to run it again.
class Patches {
 public:
  void set(std::size_t at, std::uint8_t value) { entries.emplace_back(at, value); }
  // Sorted by offset, the last value set at an offset kept.
  void settle();
  const std::uint8_t* find(std::size_t at) const;
  bool empty() const { return entries.empty(); }
  auto begin() const { return entries.begin(); }
  auto end() const { return entries.end(); }

 private:
  std::vector<std::pair<std::size_t, std::uint8_t>> entries;
};
// A base file of length bytes (cut, or zero past its end) with the patches,
// all below length. A file already of that base and length gets only the bytes
// that differ written, so most inputs cost a few bytes, not half a megabyte.
void writePatchedFile(const std::string& name, const Bytes& base, const Patches& patches, std::size_t length);
void writeBaseFile(const std::string& name, const Bytes& base);

// From now on every patched file is read back after it is written and must
// hold what its input makes of it (the replay test does this).
void verifyDataFiles(bool on);

// Every map file of the build into the run folder, the chosen one patched.
void writeMaps(const NamedFile& chosen, const Patches& patches, std::size_t length);

// Writes bytes to a path inside the run folder and gives back the full path.
std::string writeRunFile(const std::string& relativePath, const std::uint8_t* data, std::size_t size);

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
  std::string mapFile;         // the map file loaded last
  std::int64_t refreshes = 0;  // how many the run took
};

// The outcome of a parser that ran no game: its refusal, or none.
inline Outcome parserOutcome(bool refused, const std::string& message) {
  Outcome outcome;
  outcome.status = refused ? 1 : 0;
  outcome.console = message;
  outcome.textMode = true;
  return outcome;
}

// How long a run may go: refreshes (fades and pauses pass many cheaply),
// whole frames presented (what the time of a run goes into), and key polls (a
// screen waiting for a key that never comes polls 1,428 times a refresh).
struct Budget {
  std::int64_t refreshes;
  std::int64_t frames;
  std::int64_t polls = 30000;
};

// Resets every subsystem, runs body on a fresh headless machine with these key
// events, and gives back every buffer afterwards. A run past its budget ends
// as stopped.
Outcome runGame(std::vector<KeyEvent> events, Budget budget, const std::function<void()>& body);

// A broken promise of the code under test: prints it and aborts, which
// libFuzzer keeps as a finding and the replay test as a crash.
[[noreturn]] void brokenPromise(const std::string& what);

}  // namespace velmora::fuzz
