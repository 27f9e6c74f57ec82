#include "harness.h"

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
#include "menus/reset.h"
#include "platform/data_directory.h"
#include "platform/frame_buffers.h"
#include "platform/headless_machine.h"
#include "platform/keyboard.h"
#include "platform/process.h"
#include "title/reset.h"
#include "ui/reset.h"
#include "world/map.h"
#include "world/reset.h"

namespace velmora::fuzz {

namespace {

Bytes readWhole(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  Bytes bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (!file.eof() && bytes.empty()) brokenPromise(path.string() + " cannot be read");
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
  explicit PooledMachine(HeadlessMachine& inner) : inner(inner) {}
  ~PooledMachine() override {
    for (Block& block : pool().blocks) giveBack(block);
  }

  void setDisplayMode(DisplayMode mode) override { inner.setDisplayMode(mode); }
  void waitForRefresh() override { inner.waitForRefresh(); }
  void pause(std::uint32_t milliseconds) override { inner.pause(milliseconds); }
  void keyPolled() override { inner.keyPolled(); }
  void framePresented() override { inner.framePresented(); }
  void displayTouched() override { inner.displayTouched(); }
  std::int64_t calendarSeconds() override { return inner.calendarSeconds(); }
  void consoleWrite(const char* text, std::size_t length) override { inner.consoleWrite(text, length); }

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
};

// What starting the program anew would give: every subsystem's state as the
// program loads, and the platform's clocks and tables.
void resetEverything() {
  resetWorld();
  resetGame();
  resetUi();
  resetMenus();
  resetTitle();
  restoreKeyboard();
  extendedPrefix = 0;
  animFrame = 0;
  animSubTick = 0;
  std::memset(videoMemory, 0, sizeof videoMemory);
  setCloseHandler(nullptr);
}

// What the process exit does after a fatal end or a stop: the buffers and the
// keyboard go back to the system.
void reclaim(Machine& machine) {
  for (std::uint8_t** buffer : {&VSCREEN, &VSCREEN2, &IntroScreen}) {
    if (*buffer != nullptr) machine.release(*buffer);
    *buffer = nullptr;
  }
  setDrawTarget(nullptr);
  resetUi();
}

}  // namespace

void brokenPromise(const std::string& what) {
  std::fprintf(stderr, "fuzz: %s\n", what.c_str());
  std::abort();
}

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
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    if (found.empty()) brokenPromise("the build made no map files");
    return found;
  }();
  return maps;
}

Bytes sourceData(const std::string& relativePath) {
  return readWhole(std::filesystem::path(VELMORA_FUZZ_SOURCE_DATA) / relativePath);
}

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

// What each data file in the run folder holds: a build's own file, or bytes
// of an input.
struct Written {
  const Bytes* base = nullptr;
  Bytes bytes;
};
std::map<std::string, Written> written;

}  // namespace

void writeDataFile(const std::string& name, const Bytes& contents) {
  // Most inputs leave most files as the last one had them.
  Written& last = written[name];
  if (last.base == nullptr && !last.bytes.empty() && last.bytes == contents) return;
  writeRunFile(name, contents.data(), contents.size());
  last.base = nullptr;
  last.bytes = contents;
}

void writeBaseFile(const std::string& name, const Bytes& base) {
  Written& last = written[name];
  if (last.base == &base) return;
  writeRunFile(name, base.data(), base.size());
  last.base = &base;
  last.bytes.clear();
}

void writeMaps(const NamedFile& chosen, const Bytes& bytes) {
  for (const NamedFile& map : baseMaps())
    if (&map != &chosen) writeBaseFile(map.name, map.bytes);
  writeDataFile(chosen.name, bytes);
}

KeyEvent scancodeAt(std::int64_t refresh, std::uint8_t scancode) {
  KeyEvent event{};
  event.timeUs = refreshStartUs(refresh);
  event.kind = KeyEventKind::bytes;
  event.bytes = {scancode};
  return event;
}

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

Outcome runGame(std::vector<KeyEvent> events, std::int64_t maxRefreshes, const std::function<void()>& body) {
  runFolder();
  HeadlessOptions options;
  options.events = std::move(events);
  options.maxRefreshes = maxRefreshes;
  options.keyRepeat = false;
  options.echoConsole = false;
  HeadlessMachine headless(std::move(options));
  std::string error;
  headless.open(error);
  PooledMachine machine(headless);
  installMachine(&machine);
  resetEverything();
  Outcome outcome;
  try {
    body();
  } catch (const ProcessEnded& ended) {
    outcome.end = ended.status == stoppedStatus ? End::stopped : End::fatal;
    outcome.status = ended.status;
  }
  outcome.console = headless.console();
  outcome.textMode = headless.displayMode() == DisplayMode::text;
  outcome.keyboardOwned = keyboardInstalled();
  outcome.mapFile = currentMapFile();
  outcome.refreshes = headless.refresh();
  reclaim(machine);
  restoreKeyboard();
  installMachine(nullptr);
  return outcome;
}

}  // namespace velmora::fuzz
