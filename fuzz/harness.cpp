/*
 * Plays the game inside one process, once per input, and reports how it ended. Inputs become files
 * in a temporary folder set as the game's data directory, and onDisk remembers what each tracked
 * file holds, so that the next input writes only the bytes that differ. runGame then installs a
 * machine with limits on frames and polls, resets the game's state, runs the body and turns a
 * process end into an Outcome. The run folder, the file records and the memory pool outlast a run;
 * the machine does not.
 */
#include "harness.h"

#include <fcntl.h>
#include <sanitizer/asan_interface.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "game/reset.h"
#include "machines/headless/headless_machine.h"
#include "menus/reset.h"
#include "platform/data_directory.h"
#include "platform/frame_buffers.h"
#include "platform/keyboard.h"
#include "platform/process.h"
#include "platform/reset.h"
#include "title/reset.h"
#include "ui/reset.h"
#include "world/map.h"
#include "world/reset.h"

namespace velmora::fuzz {

namespace {

Bytes readWhole(const std::filesystem::path& path) {
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  std::FILE* file = error ? nullptr : std::fopen(path.c_str(), "rb");
  if (file == nullptr) return {};
  Bytes bytes(size);
  const bool whole = std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
  std::fclose(file);
  if (!whole) brokenPromise(path.string() + " cannot be read");
  return bytes;
}

Bytes readBase(const char* name) {
  Bytes bytes = readWhole(std::filesystem::path(VELMORA_FUZZ_DATA) / name);
  if (bytes.empty()) brokenPromise(std::string("base file ") + name + " is missing: build the data first");
  return bytes;
}

std::string folder;

void removeRunFolder() {
  std::error_code ignored;
  if (!folder.empty()) std::filesystem::remove_all(folder, ignored);
}

// The headless machine with memory that outlives a run: the game's buffers,
// half a megabyte at every start-up, come back from a pool instead of fresh
// pages. A released block stays poisoned until it is handed out again, so a
// use after release is still caught.
class PooledMachine final : public Machine {
 public:
  PooledMachine(HeadlessMachine& inner, const Budget& budget)
      : inner(inner), framesLeft(budget.frames), pollsLeft(budget.polls) {}
  // Blocks the run never released go back to the pool here, so a run cut short by its budget
  // leaves them poisoned and ready for the next one.
  ~PooledMachine() override {
    for (Block& block : pool().blocks) giveBack(block);
  }

  void setDisplayMode(DisplayMode mode) override { inner.setDisplayMode(mode); }
  void waitForRefresh() override { inner.waitForRefresh(); }
  void pause(std::uint32_t milliseconds) override { inner.pause(milliseconds); }
  // With a budget of 3, three polls pass and the fourth brings pollsLeft to -1, which ends the run
  // with stoppedStatus.
  void keyPolled() override {
    inner.keyPolled();
    if (--pollsLeft < 0) endProcess(stoppedStatus);
  }
  // A frame or a poll past the budget ends the run the way the machine's own
  // refresh limit does.
  void framePresented() override {
    inner.framePresented();
    if (--framesLeft < 0) endProcess(stoppedStatus);
  }
  void displayTouched() override { inner.displayTouched(); }
  std::int64_t calendarSeconds() override { return inner.calendarSeconds(); }
  void consoleWrite(const char* text, std::size_t length) override { inner.consoleWrite(text, length); }

  // Only a free block of exactly the same size is reused, and it keeps the bytes its last holder
  // left, as nothing clears it.
  void* allocate(std::size_t bytes) override {
    for (Block& block : pool().blocks)
      if (!block.used && block.bytes == bytes) {
        block.used = true;
        ASAN_UNPOISON_MEMORY_REGION(block.memory, bytes);
        return block.memory;
      }
    void* memory = std::malloc(bytes == 0 ? 1 : bytes);
    if (memory != nullptr) pool().blocks.push_back({memory, bytes, true});
    return memory;
  }

  // A block must still be in use to match, so a second release aborts just as a foreign pointer or
  // null does.
  void release(void* memory) override {
    for (Block& block : pool().blocks)
      if (block.memory == memory && block.used) {
        giveBack(block);
        return;
      }
    brokenPromise("the game released memory it was not given");
  }

 private:
  struct Block {
    void* memory;
    std::size_t bytes;
    bool used;
  };
  static void giveBack(Block& block) {
    block.used = false;
    ASAN_POISON_MEMORY_REGION(block.memory, block.bytes);
  }
  // Freed when the process ends, so that the leak check sees none of it.
  struct Pool {
    std::vector<Block> blocks;
    ~Pool() {
      for (Block& block : blocks) {
        ASAN_UNPOISON_MEMORY_REGION(block.memory, block.bytes);
        std::free(block.memory);
      }
    }
  };
  static Pool& pool() {
    static Pool blocks;
    return blocks;
  }
  HeadlessMachine& inner;
  std::int64_t framesLeft;
  std::int64_t pollsLeft;
};

// What starting the program anew would give: every subsystem's state as the
// program loads, and the platform's clocks and tables.
void resetEverything() {
  resetWorld();
  resetGame();
  resetUi();
  resetMenus();
  resetTitle();
  resetPlatform();
}

// What the process exit does after a fatal end or a stop: the buffers and the
// keyboard go back to the system.
void reclaim(Machine& machine) {
  // A null buffer is skipped because release aborts on it. Each pointer is cleared so that it does
  // not keep the address of a poisoned block.
  for (std::uint8_t** buffer : {&VSCREEN, &VSCREEN2, &IntroScreen}) {
    if (*buffer != nullptr) machine.release(*buffer);
    *buffer = nullptr;
  }
  setDrawTarget(nullptr);
  resetUi();
}

}  // namespace

// Callers count on this not returning. Aborting rather than throwing also keeps runGame from
// taking a broken harness for an end of the game.
void brokenPromise(const std::string& what) {
  std::fprintf(stderr, "fuzz: %s\n", what.c_str());
  std::abort();
}

// Read on first use and then kept at one address for the life of the process. writePatchedFile
// goes by that address to tell whether a file still stands on the same base; baseItems and
// baseIntro work the same way.
const Bytes& baseMap() {
  static const Bytes bytes = readBase("maps.001");
  return bytes;
}

const Bytes& baseItems() {
  static const Bytes bytes = readBase("items.dat");
  return bytes;
}

const Bytes& baseIntro() {
  static const Bytes bytes = readBase("intro.tdx");
  return bytes;
}

const std::vector<NamedFile>& baseMaps() {
  static const std::vector<NamedFile> maps = [] {
    std::vector<NamedFile> found;
    for (const auto& entry : std::filesystem::directory_iterator(VELMORA_FUZZ_DATA)) {
      const std::string name = entry.path().filename().string();
      if (name.rfind("maps.", 0) == 0) found.push_back({name, readBase(name.c_str())});
    }
    // Directory order is unspecified; sorting by name lets an input's map byte pick the same map
    // on every run over the same data.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    if (found.empty()) brokenPromise("the build made no map files");
    return found;
  }();
  return maps;
}

Bytes sourceData(const std::string& relativePath) {
  return readWhole(std::filesystem::path(VELMORA_FUZZ_SOURCE_DATA) / relativePath);
}

// The result is never shorter than the base: over a base of 10 bytes, 4 bytes of data replace the
// first 4 and leave the length at 10, while 12 bytes replace it all and make it 12.
Bytes laidOver(const Bytes& base, const std::uint8_t* data, std::size_t size) {
  Bytes file = base;
  if (size > file.size()) file.resize(size);
  if (size > 0) std::memcpy(file.data(), data, size);
  return file;
}

const std::string& runFolder() {
  if (folder.empty()) {
    const std::filesystem::path temporary = std::filesystem::temp_directory_path() / "velmora-fuzz-XXXXXX";
    std::string pattern = temporary.string();
    if (mkdtemp(pattern.data()) == nullptr)
      brokenPromise("no run folder: " + std::string(std::strerror(errno)));
    folder = pattern;
    std::atexit(removeRunFolder);
    setDataDirectory(folder.c_str());
  }
  return folder;
}

// Leaves onDisk as it was, so a file tracked there has to be written through writeDataFile or
// writePatchedFile, or its record no longer matches it.
std::string writeRunFile(const std::string& relativePath, const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path path = std::filesystem::path(runFolder()) / relativePath;
  std::error_code ignored;
  std::filesystem::create_directories(path.parent_path(), ignored);
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr || (size > 0 && std::fwrite(data, 1, size, file) != size) || std::fclose(file) != 0)
    brokenPromise(path.string() + " cannot be written");
  return path.string();
}

namespace {

// What each data file in the run folder holds: a base with some bytes
// changed and a length, or other bytes.
struct OnDisk {
  bool known = false;
  // Null when the contents are in other. Compared by address, not by bytes.
  const Bytes* base = nullptr;
  Patches patches;
  std::size_t length = 0;
  Bytes other;
};
std::map<std::string, OnDisk> onDisk;

// A patch wins, then the base, then zero past the base's end. The patches must be settled, since
// find is a binary search.
std::uint8_t patchedByte(const Bytes& base, const Patches& patches, std::size_t at) {
  if (const std::uint8_t* patch = patches.find(at)) return *patch;
  return at < base.size() ? base[at] : 0;
}

// Writes only the bytes that differ from what the file holds, in runs.
// A file that grows gets its new tail written whole; one that shrinks is cut.
bool rewriteChanged(const std::string& name, const Bytes& base, const OnDisk& was, const Patches& patches,
                    std::size_t length) {
  const std::size_t kept = std::min(length, was.length);
  // Two passes are needed. The first finds old patches to undo or replace: if the base has 5 at
  // offset 10, the file has 9 there and the new patches leave it alone, 5 is written back. The
  // second finds offsets the new patches change. An offset patched both times can turn up twice,
  // hence the unique below.
  std::vector<std::size_t> changed;
  for (const auto& [at, value] : was.patches)
    if (at < kept && patchedByte(base, patches, at) != value) changed.push_back(at);
  for (const auto& [at, value] : patches)
    if (at < kept && patchedByte(base, was.patches, at) != value) changed.push_back(at);
  if (changed.empty() && length == was.length) return false;
  std::sort(changed.begin(), changed.end());
  changed.erase(std::unique(changed.begin(), changed.end()), changed.end());
  const std::string path = runFolder() + "/" + name;
  const int file = ::open(path.c_str(), O_WRONLY);
  if (file < 0) brokenPromise(path + " cannot be opened");
  if (length != was.length && ::ftruncate(file, static_cast<off_t>(length)) != 0)
    brokenPromise(path + " cannot be cut");
  Bytes run;
  // Neighbouring offsets share one write: for changed offsets 4, 5, 6 and 9, the first round
  // writes three bytes at 4 and the second one byte at 9.
  for (std::size_t first = 0; first < changed.size();) {
    std::size_t last = first;
    while (last + 1 < changed.size() && changed[last + 1] == changed[last] + 1) ++last;
    run.clear();
    for (std::size_t i = first; i <= last; ++i) run.push_back(patchedByte(base, patches, changed[i]));
    if (::pwrite(file, run.data(), run.size(), static_cast<off_t>(changed[first])) !=
        static_cast<ssize_t>(run.size()))
      brokenPromise(path + " cannot be written");
    first = last + 1;
  }
  if (length > kept) {
    // The tail is base bytes as far as the base reaches, then zeros, then patches on top. Growing
    // from 6 to 12 bytes over a base of 10 gives a tail of 6: four from the base and two zeros,
    // with a patch at offset 11 landing in tail[5].
    Bytes tail(length - kept, 0);
    if (kept < base.size())
      std::memcpy(tail.data(), base.data() + kept, std::min(base.size(), length) - kept);
    for (const auto& [at, value] : patches)
      if (at >= kept) tail[at - kept] = value;
    if (::pwrite(file, tail.data(), tail.size(), static_cast<off_t>(kept)) !=
        static_cast<ssize_t>(tail.size()))
      brokenPromise(path + " cannot be written");
  }
  if (::close(file) != 0) brokenPromise(path + " cannot be written");
  return true;
}

bool verifying = false;

// What the file should hold, read back and compared.
void verify(const std::string& name, const Bytes& base, const Patches& patches, std::size_t length) {
  if (!verifying) return;
  Bytes expected = base;
  expected.resize(length);
  for (const auto& [at, value] : patches) expected[at] = value;
  if (readWhole(std::filesystem::path(runFolder()) / name) != expected)
    brokenPromise(name + " in the run folder is not what the input makes of it");
}

}  // namespace

// Must run before find is used. The sort is stable so that entries for one offset stay in the
// order they were set: (7, 1), (3, 2), (7, 4) becomes (3, 2), (7, 4).
void Patches::settle() {
  std::stable_sort(entries.begin(), entries.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  // The last of each run of one offset wins.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (i + 1 < entries.size() && entries[i + 1].first == entries[i].first) continue;
    entries[kept++] = entries[i];
  }
  entries.resize(kept);
}

const std::uint8_t* Patches::find(std::size_t at) const {
  const auto found =
      std::lower_bound(entries.begin(), entries.end(), at,
                       [](const auto& entry, std::size_t offset) { return entry.first < offset; });
  return found != entries.end() && found->first == at ? &found->second : nullptr;
}

void verifyDataFiles(bool on) { verifying = on; }

void writeDataFile(const std::string& name, const Bytes& contents) {
  OnDisk& disk = onDisk[name];
  if (disk.known && disk.base == nullptr && disk.other == contents) return;
  writeRunFile(name, contents.data(), contents.size());
  disk = OnDisk{true, nullptr, {}, contents.size(), contents};
}

// Rewrites only the differences when the file was last made from this same base object, and the
// whole file otherwise. The base must stay alive and unchanged, because its address is kept in the
// record, and each patch offset must lie below length, because the patches are stored by index
// without a check.
void writePatchedFile(const std::string& name, const Bytes& base, const Patches& patches,
                      std::size_t length) {
  OnDisk& disk = onDisk[name];
  if (disk.known && disk.base == &base) {
    const bool written = rewriteChanged(name, base, disk, patches, length);
    // Set only after rewriteChanged, which needs the old record to find the differences.
    disk.patches = patches;
    disk.length = length;
    if (written) verify(name, base, patches, length);
    return;
  }
  Bytes file = base;
  file.resize(length);
  for (const auto& [at, value] : patches) file[at] = value;
  writeRunFile(name, file.data(), file.size());
  disk = OnDisk{true, &base, patches, length, {}};
}

// Having no patches also undoes those an earlier input left in the file.
void writeBaseFile(const std::string& name, const Bytes& base) {
  writePatchedFile(name, base, {}, base.size());
}

// The chosen map must be an element of baseMaps() itself, not a copy, because it is told apart by
// address. The other maps go back to their base, so that no input plays on maps patched by an
// earlier one.
void writeMaps(const NamedFile& chosen, const Patches& patches, std::size_t length) {
  for (const NamedFile& map : baseMaps())
    if (&map != &chosen) writeBaseFile(map.name, map.bytes);
  writePatchedFile(chosen.name, chosen.bytes, patches, length);
}

KeyEvent scancodeAt(std::int64_t refresh, std::uint8_t scancode) {
  KeyEvent event{};
  event.timeUs = refreshStartUs(refresh);
  event.kind = KeyEventKind::bytes;
  event.bytes = {scancode};
  return event;
}

// No up event follows, so the keys stay down for the whole run.
std::vector<KeyEvent> heldFromStart(std::initializer_list<std::uint8_t> codes) {
  std::vector<KeyEvent> events;
  for (std::uint8_t code : codes) {
    KeyEvent event{};
    event.timeUs = refreshStartUs(1);
    event.kind = KeyEventKind::down;
    event.code = code;
    events.push_back(event);
  }
  return events;
}

Outcome runGame(std::vector<KeyEvent> events, Budget budget, const std::function<void()>& body) {
  runFolder();
  HeadlessOptions options;
  options.events = std::move(events);
  options.maxRefreshes = budget.refreshes;
  options.keyRepeat = false;
  options.echoConsole = false;
  HeadlessMachine headless(std::move(options));
  std::string error;
  headless.open(error);
  // Declared after headless, which it refers to, and so destroyed before it.
  PooledMachine machine(headless, budget);
  installMachine(&machine);
  resetEverything();
  Outcome outcome;
  try {
    body();
  } catch (const ProcessEnded& ended) {
    // A budget that ran out and a fatal end both arrive here as ProcessEnded; only the status
    // tells them apart. Other exceptions pass through.
    outcome.end = ended.status == stoppedStatus ? End::stopped : End::fatal;
    outcome.status = ended.status;
  }
  // Read before the cleanup below, so that the outcome shows the state the game itself left, such
  // as a keyboard it still held.
  outcome.console = headless.console();
  outcome.textMode = headless.displayMode() == DisplayMode::text;
  outcome.keyboardOwned = keyboardInstalled();
  outcome.mapFile = currentMapFile();
  outcome.refreshes = headless.refresh();
  reclaim(machine);
  restoreKeyboard();
  // Both machines are locals, so the installed pointer must not outlast this call.
  installMachine(nullptr);
  return outcome;
}

}  // namespace velmora::fuzz
