#include "harness.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "game/reset.h"
#include "menus/reset.h"
#include "platform/frame_buffers.h"
#include "platform/headless_machine.h"
#include "platform/keyboard.h"
#include "platform/process.h"
#include "title/reset.h"
#include "ui/reset.h"
#include "world/reset.h"

namespace velmora::fuzz {

namespace {

Bytes readBase(const char* name) {
  const std::filesystem::path path = std::filesystem::path(VELMORA_FUZZ_BASE) / name;
  std::ifstream file(path, std::ios::binary);
  Bytes bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (bytes.empty()) {
    std::fprintf(stderr, "fuzz: base file %s is missing\n", path.c_str());
    std::abort();
  }
  return bytes;
}

// The game reads its files from the current directory: every run works in
// one private folder, made on first use and removed when the process ends.
char runFolder[] = "/tmp/velmora-fuzz-XXXXXX";

void removeRunFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(runFolder, ignored);
}

void enterRunFolder() {
  static bool entered = false;
  if (entered) return;
  if (mkdtemp(runFolder) == nullptr || chdir(runFolder) != 0) {
    std::perror("fuzz: run folder");
    std::abort();
  }
  std::atexit(removeRunFolder);
  entered = true;
}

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

const Bytes& baseMap() {
  static const Bytes bytes = readBase("map_file/maps.001");
  return bytes;
}

const Bytes& baseItems() {
  static const Bytes bytes = readBase("items/items.dat");
  return bytes;
}

const Bytes& baseIntro() {
  static const Bytes bytes = readBase("intro/intro.tdx");
  return bytes;
}

Bytes laidOver(const Bytes& base, const std::uint8_t* data, std::size_t size) {
  Bytes file = base;
  if (size > file.size()) file.resize(size);
  if (size > 0) std::memcpy(file.data(), data, size);
  return file;
}

void writeDataFile(const char* name, const Bytes& contents) {
  enterRunFolder();
  std::FILE* file = std::fopen(name, "wb");
  if (file == nullptr || std::fwrite(contents.data(), 1, contents.size(), file) != contents.size()) {
    std::perror(name);
    std::abort();
  }
  std::fclose(file);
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
  enterRunFolder();
  HeadlessOptions options;
  options.events = std::move(events);
  options.maxRefreshes = maxRefreshes;
  options.keyRepeat = false;
  options.echoConsole = false;
  HeadlessMachine machine(std::move(options));
  std::string error;
  machine.open(error);
  installMachine(&machine);
  resetEverything();
  Outcome outcome;
  try {
    body();
  } catch (const ProcessEnded& ended) {
    outcome.end = ended.status == stoppedStatus ? End::stopped : End::fatal;
    outcome.status = ended.status;
  }
  outcome.console = machine.console();
  outcome.textMode = machine.displayMode() == DisplayMode::text;
  outcome.keyboardOwned = keyboardInstalled();
  reclaim(machine);
  restoreKeyboard();
  installMachine(nullptr);
  return outcome;
}

}  // namespace velmora::fuzz
