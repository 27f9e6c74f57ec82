// velmora-headless: the game on the virtual display, keyboard and clock, for
// tests, tools and recordings. Its options are a contract that scripts rely on.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/program.h"
#include "app/start_at.h"
#include "app/version.h"
#include "command_line/command_line.h"
#include "machines/headless/asset_sheet.h"
#include "machines/headless/headless_machine.h"
#include "platform/files.h"
#include "platform/host_os.h"
#include "records/shown_word.h"
#include "sessions/recorded_data.h"

namespace {

namespace commandLine = velmora::command_line;
using commandLine::OptionId;

constexpr commandLine::Program runner = commandLine::Program::headless;
// An output (trace, snapshot, GIF, asset sheet) that could not be written,
// whatever the run's own end was.
constexpr int outputStatus = 3;

int refuse(const std::string& message) { return commandLine::refuse(runner, message); }

int failedOutputs(const std::string& lines) {
  for (std::size_t at = 0; at < lines.size();) {
    const std::size_t end = lines.find('\n', at);
    std::fprintf(stderr, "velmora-headless: %s\n", lines.substr(at, end - at).c_str());
    at = end == std::string::npos ? lines.size() : end + 1;
  }
  return outputStatus;
}

}  // namespace

int main(int argc, char** argv) {
  velmora::host::takeArguments(argc, argv);
  velmora::files::guardStandardStreams();
  // A file size limit gives failed writes and their message, not a silent end.
  velmora::host::ignoreFileSizeSignal();
  velmora::HeadlessOptions options;
  velmora::KeyScript keyScript;  // its start line is where the run begins
  velmora::KeyScript recorded;   // the recordings' versions and data files
  commandLine::Start start;
  std::string scriptMap, scriptCell;  // a recording's start line
  velmora::StartAsked scriptStart;    // and who gave it
  commandLine::Arguments arguments(runner, argc, argv);
  commandLine::Given given;
  std::string fault;
  for (commandLine::Next next; (next = arguments.next(given, fault)) != commandLine::Next::end;) {
    if (next == commandLine::Next::refused) return refuse(fault);
    if (commandLine::takeStart(given, start)) continue;
    if (commandLine::answerAlone(given, runner, velmora::versionString)) return 0;
    switch (given.option->id) {
      case OptionId::noKeyRepeat:
        options.keyRepeat = false;
        break;
      case OptionId::keys: {
        const std::string& path = given.value;
        std::string error;
        // Read as it goes: a file of any size costs a line of memory at a time.
        if (!velmora::readKeyScript(path, keyScript, error)) return refuse(error);
        if (keyScript.hasStart) {
          // A session that began at a map replays from there.
          const std::string cell =
              std::to_string(keyScript.startColumn) + "," + std::to_string(keyScript.startRow);
          const std::string map = velmora::shownWord(keyScript.startMap);
          if (!scriptMap.empty() && (scriptMap != keyScript.startMap || scriptCell != cell))
            return refuse(path + ": starts at " + map + " " + cell + ", another script at " +
                          velmora::shownWord(scriptMap) + " " + scriptCell);
          scriptMap = keyScript.startMap;
          scriptCell = cell;
          scriptStart.map = scriptStart.cell =
              path + ": line " + std::to_string(keyScript.startLine) + ": start";
        }
        // Scripts given twice play together. A recording carries the
        // keyboard's own repeats, its calendar and its checks.
        options.events.insert(options.events.end(), keyScript.events.begin(), keyScript.events.end());
        std::stable_sort(options.events.begin(), options.events.end(),
                         [](const auto& a, const auto& b) { return a.timeUs < b.timeUs; });
        if (!keyScript.keyRepeat) options.keyRepeat = false;
        // What the recording depended on, compared once the data folder is known.
        recorded.version = keyScript.version;
        recorded.dataFiles.insert(recorded.dataFiles.end(), keyScript.dataFiles.begin(),
                                  keyScript.dataFiles.end());
        options.calendar.insert(options.calendar.end(), keyScript.calendar.begin(), keyScript.calendar.end());
        options.checks.insert(options.checks.end(), keyScript.checks.begin(), keyScript.checks.end());
        std::stable_sort(options.checks.begin(), options.checks.end(),
                         [](const auto& a, const auto& b) { return a.refresh < b.refresh; });
        break;
      }
      case OptionId::seed:
        options.seed = given.number;
        break;
      case OptionId::maxRefreshes:
        options.maxRefreshes = given.number;
        break;
      case OptionId::memory:
        options.memoryBytes = given.number;
        break;
      case OptionId::trace:
        options.tracePath = given.value;
        break;
      case OptionId::snap:
        options.snaps.push_back({given.number, given.value});
        break;
      case OptionId::snapLast:
        options.snapLastPath = given.value;
        break;
      case OptionId::assetSheet: {
        // Where it stands: what follows is not looked at.
        std::string error;
        if (!velmora::writeAssetSheet(given.value, error)) return failedOutputs(error);
        return 0;
      }
      case OptionId::gif:
        options.gifPath = given.value;
        break;
      case OptionId::gifStep:
        options.gifStep = given.number;
        break;
      case OptionId::gifFrom:
        options.gifFrom = given.number;
        break;
      default:
        break;  // the table offers the runner nothing else
    }
  }
  // Output paths are the caller's, not the data directory's.
  std::vector<std::string*> callersPaths = {&options.tracePath, &options.snapLastPath, &options.gifPath};
  for (auto& snap : options.snaps) callersPaths.push_back(&snap.path);
  if (!commandLine::settle(start, callersPaths, fault)) return refuse(fault);
  if (!scriptMap.empty()) {
    if (!start.map.empty())
      return refuse("--map: the key script starts at " + velmora::shownWord(scriptMap) + " " + scriptCell +
                    " already");
    if (!velmora::startRunAt(scriptMap, &scriptCell, fault, scriptStart)) return refuse(fault);
  } else if (!start.map.empty() &&
             !velmora::startRunAt(start.map, start.cellGiven ? &start.cell : nullptr, fault)) {
    return refuse(fault);
  }

  // Said before anything replays: a replay that then diverges has its cause.
  const std::string changes = velmora::changesSinceRecording(recorded, velmora::versionString);
  for (std::size_t at = 0; at < changes.size();) {
    const std::size_t end = changes.find('\n', at);
    std::fprintf(stderr, "velmora-headless: %s\n", changes.substr(at, end - at).c_str());
    at = end + 1;
  }

  velmora::HeadlessMachine machine(std::move(options));
  std::string error;
  if (!machine.open(error)) return failedOutputs(error);
  const int status = velmora::runProgram(machine);
  if (status == velmora::divergedStatus)
    std::fprintf(stderr, "velmora-headless: the replay diverged at %s\n", machine.divergence());
  if (!machine.finish(error)) return failedOutputs(error);
  return status;
}
