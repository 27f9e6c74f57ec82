// velmora-headless: the game on the virtual display, keyboard and clock, for
// tests, tools and recordings. Its options are a contract that scripts rely on.
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/program.h"
#include "app/start_at.h"
#include "machines/headless/asset_sheet.h"
#include "machines/headless/headless_machine.h"
#include "platform/files.h"

namespace {

constexpr int usageStatus = 2;
// An output (trace, snapshot, GIF, asset sheet) that could not be written,
// whatever the run's own end was.
constexpr int outputStatus = 3;

// Refresh numbers go as far as a key script's times: past them the clock's
// arithmetic would overflow long before a run could get there.
constexpr std::int64_t lastRefresh = 1'000'000'000;
// The calendar time the game reads is a 32-bit number of seconds.
constexpr std::int64_t lastSeed = 4'294'967'295;

const char usage[] =
    "usage: velmora-headless [options]\n"
    "  --data DIR            change to DIR before the game starts\n"
    "  --keys FILE           key script: 'TIME down|up KEY', 'TIME bytes HEX...', 'TIME close';\n"
    "                        or a window session's recording, replayed and checked\n"
    "  --seed N              the calendar time in seconds the game reads, 0..4294967295 (default 1)\n"
    "  --max-refreshes N     stop after N refreshes with status 124, 1..1000000000 (default 200000)\n"
    "  --trace FILE          CSV of every refresh\n"
    "  --snap N=FILE.png     the frame displayed at refresh N (repeatable)\n"
    "  --snap-last FILE.png  the last frame displayed\n"
    "  --memory BYTES        memory the game may allocate (default: no limit)\n"
    "  --no-key-repeat       held keys do not repeat\n"
    "  --gif FILE.gif        an animated GIF of the run\n"
    "  --gif-step N          one GIF frame every N refreshes (default 2: 35 a second)\n"
    "  --gif-from N          the GIF starts at refresh N (default 0)\n"
    "  --asset-sheet FILE.png  write a contact sheet of every built-in asset and stop\n"
    "  --map NAME            start on map file NAME instead of the title (e.g. maps.003)\n"
    "  --at COLUMN,ROW       the hero's cell there (default: where an exit leads in)\n"
    "status: 0 normal end, 1 the game's fatal exit, 2 refused options, 3 an output not written,\n"
    "4 a recording's replay diverged from it, 124 stopped by --max-refreshes\n";

int refuse(const std::string& message) {
  std::fprintf(stderr, "velmora-headless: %s\n", message.c_str());
  return usageStatus;
}

int failedOutputs(const std::string& lines) {
  for (std::size_t at = 0; at < lines.size();) {
    const std::size_t end = lines.find('\n', at);
    std::fprintf(stderr, "velmora-headless: %s\n", lines.substr(at, end - at).c_str());
    at = end == std::string::npos ? lines.size() : end + 1;
  }
  return outputStatus;
}

bool parseCount(const std::string& text, std::int64_t first, std::int64_t last, std::int64_t& value) {
  auto [end, fault] = std::from_chars(text.data(), text.data() + text.size(), value);
  return fault == std::errc() && end == text.data() + text.size() && value >= first && value <= last;
}

std::string range(std::int64_t first, std::int64_t last) {
  return " from " + std::to_string(first) + " to " + std::to_string(last);
}

}  // namespace

int main(int argc, char** argv) {
  velmora::files::guardStandardStreams();
  // A file size limit gives failed writes and their message, not a silent end.
  ::signal(SIGXFSZ, SIG_IGN);
  velmora::HeadlessOptions options;
  velmora::KeyScript keyScript;  // its start line is where the run begins
  std::string dataDirectory, startMap, startCell;
  bool cellGiven = false;
  std::string scriptMap, scriptCell;  // a recording's start line
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    const bool hasValue = i + 1 < argc;
    auto value = [&]() { return std::string(argv[++i]); };
    if (option == "--help" || option == "-h") {
      std::fputs(usage, stdout);
      return 0;
    } else if (option == "--no-key-repeat") {
      options.keyRepeat = false;
    } else if (!hasValue) {
      return refuse("unknown option or missing value: " + option + "\n" + usage);
    } else if (option == "--data") {
      dataDirectory = value();
    } else if (option == "--keys") {
      const std::string path = value();
      std::string text, error;
      if (!velmora::files::readFile(path, text, error)) return refuse(error);
      if (!velmora::parseKeyScript(text, keyScript, error)) return refuse(path + ": " + error);
      if (keyScript.hasStart) {
        // A session that began at a map replays from there.
        const std::string cell =
            std::to_string(keyScript.startColumn) + "," + std::to_string(keyScript.startRow);
        if (!scriptMap.empty() && (scriptMap != keyScript.startMap || scriptCell != cell))
          return refuse(path + ": starts at " + keyScript.startMap + " " + cell + ", another script at " +
                        scriptMap + " " + scriptCell);
        scriptMap = keyScript.startMap;
        scriptCell = cell;
      }
      // Scripts given twice play together. A recording carries the
      // keyboard's own repeats, its calendar and its checks.
      options.events.insert(options.events.end(), keyScript.events.begin(), keyScript.events.end());
      std::stable_sort(options.events.begin(), options.events.end(),
                       [](const auto& a, const auto& b) { return a.timeUs < b.timeUs; });
      if (!keyScript.keyRepeat) options.keyRepeat = false;
      options.calendar.insert(options.calendar.end(), keyScript.calendar.begin(), keyScript.calendar.end());
      options.checks.insert(options.checks.end(), keyScript.checks.begin(), keyScript.checks.end());
      std::stable_sort(options.checks.begin(), options.checks.end(),
                       [](const auto& a, const auto& b) { return a.refresh < b.refresh; });
    } else if (option == "--seed") {
      const std::string text = value();
      if (!parseCount(text, 0, lastSeed, options.seed))
        return refuse("--seed takes a whole number" + range(0, lastSeed) + ", not '" + text + "'");
    } else if (option == "--max-refreshes") {
      const std::string text = value();
      if (!parseCount(text, 1, lastRefresh, options.maxRefreshes))
        return refuse("--max-refreshes takes a whole number" + range(1, lastRefresh) + ", not '" + text +
                      "'");
    } else if (option == "--memory") {
      const std::string text = value();
      if (!parseCount(text, 0, INT64_MAX, options.memoryBytes))
        return refuse("--memory takes a number of bytes" + range(0, INT64_MAX) + ", not '" + text + "'");
    } else if (option == "--trace") {
      options.tracePath = value();
    } else if (option == "--snap") {
      const std::string text = value();
      const auto equals = text.find('=');
      velmora::HeadlessOptions::Snap snap;
      if (equals == std::string::npos || !parseCount(text.substr(0, equals), 0, lastRefresh, snap.refresh) ||
          equals + 1 == text.size())
        return refuse("--snap takes N=FILE.png with N" + range(0, lastRefresh) + ", not '" + text + "'");
      snap.path = text.substr(equals + 1);
      options.snaps.push_back(snap);
    } else if (option == "--asset-sheet") {
      std::string error;
      if (!velmora::writeAssetSheet(value(), error)) return failedOutputs(error);
      return 0;
    } else if (option == "--gif") {
      options.gifPath = value();
    } else if (option == "--gif-step") {
      const std::string text = value();
      if (!parseCount(text, 1, lastRefresh, options.gifStep))
        return refuse("--gif-step takes a whole number" + range(1, lastRefresh) + ", not '" + text + "'");
    } else if (option == "--gif-from") {
      const std::string text = value();
      if (!parseCount(text, 0, lastRefresh, options.gifFrom))
        return refuse("--gif-from takes a refresh number" + range(0, lastRefresh) + ", not '" + text + "'");
    } else if (option == "--map") {
      startMap = value();
    } else if (option == "--at") {
      startCell = value();
      cellGiven = true;
    } else if (option == "--snap-last") {
      options.snapLastPath = value();
    } else {
      return refuse("unknown option: " + option + "\n" + usage);
    }
  }
  // Output paths are the caller's, not the data directory's.
  std::error_code noFolder;
  auto callersPath = [&](std::string& path) {
    if (!path.empty() && !noFolder) path = std::filesystem::absolute(path, noFolder).string();
  };
  callersPath(options.tracePath);
  callersPath(options.snapLastPath);
  callersPath(options.gifPath);
  for (auto& snap : options.snaps) callersPath(snap.path);
  if (noFolder) return refuse("the current folder: " + noFolder.message());
  if (!dataDirectory.empty() && chdir(dataDirectory.c_str()) != 0)
    return refuse(dataDirectory + ": " + std::strerror(errno));
  if (cellGiven && startMap.empty()) return refuse("--at needs --map");
  if (!scriptMap.empty()) {
    if (!startMap.empty())
      return refuse("--map: the key script starts at " + scriptMap + " " + scriptCell + " already");
    startMap = scriptMap;
    startCell = scriptCell;
    cellGiven = true;
  }
  std::string fault;
  if (!startMap.empty() && !velmora::startRunAt(startMap, cellGiven ? &startCell : nullptr, fault))
    return refuse(fault);

  velmora::HeadlessMachine machine(std::move(options));
  std::string error;
  if (!machine.open(error)) return failedOutputs(error);
  const int status = velmora::runProgram(machine);
  if (status == velmora::divergedStatus)
    std::fprintf(stderr, "velmora-headless: the replay diverged at %s\n", machine.divergence().c_str());
  if (!machine.finish(error)) return failedOutputs(error);
  return status;
}
