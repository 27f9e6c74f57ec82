// velmora-headless: the game on the virtual display, keyboard and clock, for
// tests, tools and recordings. Its options are a contract that scripts rely on.
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/asset_sheet.h"
#include "app/program.h"
#include "platform/files.h"
#include "platform/headless_machine.h"

namespace {

// Every refusal in main returns this before runProgram is reached: bad options, an unreadable key
// script, a failed asset sheet, a data folder that can't be entered or a machine that won't open.
constexpr int usageStatus = 2;

const char usage[] =
    "usage: velmora-headless [options]\n"
    "  --data DIR            change to DIR before the game starts\n"
    "  --keys FILE           key script: 'TIME down|up KEY', 'TIME bytes HEX...', 'TIME close'\n"
    "  --seed N              the calendar time in seconds the game reads (default 1)\n"
    "  --max-refreshes N     stop after N refreshes with status 124 (default 200000)\n"
    "  --trace FILE          CSV of every refresh\n"
    "  --snap N=FILE.png     the frame displayed at refresh N (repeatable)\n"
    "  --snap-last FILE.png  the last frame displayed\n"
    "  --memory BYTES        memory the game may allocate (default: no limit)\n"
    "  --no-key-repeat       held keys do not repeat\n"
    "  --gif FILE.gif        an animated GIF of the run\n"
    "  --gif-step N          one GIF frame every N refreshes (default 2: 35 a second)\n"
    "  --gif-from N          the GIF starts at refresh N (default 0)\n"
    "  --asset-sheet FILE.png  write a contact sheet of every built-in asset and stop\n";

// Returning the status lets main report and leave in one statement, as in return refuse(error).
int refuse(const std::string& message) {
  std::fprintf(stderr, "velmora-headless: %s\n", message.c_str());
  return usageStatus;
}

// The whole text must be one decimal number: "12x" fails because from_chars stops at the x, while
// an empty text, "+5" and " 5" fail at once and a number too big for 64 bits comes back as an
// error. "-1" parses but is refused by the sign test. On failure value may already have been
// overwritten, so callers must refuse rather than go on with it.
bool parseCount(const std::string& text, std::int64_t& value) {
  auto [end, fault] = std::from_chars(text.data(), text.data() + text.size(), value);
  return fault == std::errc() && end == text.data() + text.size() && value >= 0;
}

}  // namespace

// Options are read left to right into HeadlessOptions, and nothing touches the data folder until
// all are read. Then output paths are fixed, the folder is changed, and the machine is opened, run
// and finished, in that order.
int main(int argc, char** argv) {
  velmora::HeadlessOptions options;
  std::string dataDirectory;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    const bool hasValue = i + 1 < argc;
    // Moves i on to the option's value, so it may be called only once for each option and only
    // when hasValue is true. Branches that quote the value in a refusal keep it in text for that
    // reason.
    auto value = [&]() { return std::string(argv[++i]); };
    if (option == "--help" || option == "-h") {
      std::fputs(usage, stdout);
      return 0;
    } else if (option == "--no-key-repeat") {
      options.keyRepeat = false;
    } else if (!hasValue) {
      // Past this test a next word exists, so the branches below can call value() freely; options
      // that take no value must be matched above it. A lone "--data" at the end lands here, and so
      // does an unknown last word, hence the double wording.
      return refuse("unknown option or missing value: " + option + "\n" + usage);
    } else if (option == "--data") {
      dataDirectory = value();
    } else if (option == "--keys") {
      const std::string path = value();
      std::string script, error;
      // The script is read while options are still being parsed, so its path is relative to the
      // caller's folder even if --data came first.
      if (!velmora::files::readFile(path, script, error)) return refuse(error);
      if (!velmora::parseKeyScript(script, options.events, error)) return refuse(path + ": " + error);
    } else if (option == "--seed") {
      const std::string text = value();
      if (!parseCount(text, options.seed)) return refuse("--seed takes a whole number, not '" + text + "'");
    } else if (option == "--max-refreshes") {
      const std::string text = value();
      if (!parseCount(text, options.maxRefreshes) || options.maxRefreshes == 0)
        return refuse("--max-refreshes takes a whole number above 0, not '" + text + "'");
    } else if (option == "--memory") {
      const std::string text = value();
      if (!parseCount(text, options.memoryBytes))
        return refuse("--memory takes a number of bytes, not '" + text + "'");
    } else if (option == "--trace") {
      options.tracePath = value();
    } else if (option == "--snap") {
      const std::string text = value();
      // The first '=' splits the text: "120=a.png" gives refresh 120 and path "a.png", and
      // "5=a=b.png" keeps "a=b.png" as its path. "120=" and "=a.png" are both refused.
      const auto equals = text.find('=');
      velmora::HeadlessOptions::Snap snap;
      if (equals == std::string::npos || !parseCount(text.substr(0, equals), snap.refresh) ||
          equals + 1 == text.size())
        return refuse("--snap takes N=FILE.png, not '" + text + "'");
      snap.path = text.substr(equals + 1);
      options.snaps.push_back(snap);
    } else if (option == "--asset-sheet") {
      std::string error;
      // The sheet is written at once and the program stops, so options after this one are never
      // read and no machine is opened.
      if (!velmora::writeAssetSheet(value(), error)) return refuse(error);
      return 0;
    } else if (option == "--gif") {
      options.gifPath = value();
    } else if (option == "--gif-step") {
      const std::string text = value();
      if (!parseCount(text, options.gifStep) || options.gifStep == 0)
        return refuse("--gif-step takes a whole number above 0, not '" + text + "'");
    } else if (option == "--gif-from") {
      const std::string text = value();
      if (!parseCount(text, options.gifFrom))
        return refuse("--gif-from takes a refresh number, not '" + text + "'");
    } else if (option == "--snap-last") {
      options.snapLastPath = value();
    } else {
      return refuse("unknown option: " + option + "\n" + usage);
    }
  }
  // Output paths are the caller's, not the data directory's.
  auto callersPath = [](std::string& path) {
    // This has to run before the chdir below, or a relative path would land in the data folder. An
    // option not given keeps its empty path.
    if (!path.empty()) path = std::filesystem::absolute(path).string();
  };
  callersPath(options.tracePath);
  callersPath(options.snapLastPath);
  callersPath(options.gifPath);
  for (auto& snap : options.snaps) callersPath(snap.path);
  if (!dataDirectory.empty() && chdir(dataDirectory.c_str()) != 0)
    return refuse(dataDirectory + ": " + std::strerror(errno));

  // The options are moved into the machine and must not be read after this line.
  velmora::HeadlessMachine machine(std::move(options));
  std::string error;
  if (!machine.open(error)) return refuse(error);
  const int status = velmora::runProgram(machine);
  // A failure here is only reported; the exit status stays the one the run gave.
  if (!machine.finish(error)) std::fprintf(stderr, "velmora-headless: %s", error.c_str());
  return status;
}
