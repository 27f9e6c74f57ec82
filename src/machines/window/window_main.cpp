// velmora: the game for players, in an SDL2 window. With no option it is the
// game as it always was: it reads its data from the current directory.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/program.h"
#include "app/start_at.h"
#include "app/version.h"
#include "machines/window/sdl_window_entry.h"
#include "platform/files.h"
#include "sessions/key_script.h"

namespace {

constexpr int usageStatus = 2;

const char usage[] =
    "usage: velmora [options]\n"
    "  --data DIR        the game's data folder (default: the current folder)\n"
    "  --map NAME        start on map file NAME instead of the title (e.g. maps.003)\n"
    "  --at COLUMN,ROW   the hero's cell there (default: where an exit leads in)\n"
    "  --record FILE     write this session's recording to FILE\n"
    "  --no-record       keep no recording of this session\n"
    "  --resume [FILE]   replay a recording unseen and play on where it ended\n"
    "                    (no FILE: the last session)\n"
    "  --help            this text\n"
    "  --version         the game's version\n"
    "Sessions are recorded into $XDG_STATE_HOME/velmora/sessions (else\n"
    "~/.local/state/velmora/sessions), the last 5 kept; velmora-headless --keys FILE\n"
    "replays one.\n"
    "status: 0 normal end, 1 the game's fatal exit or no window, 2 refused options,\n"
    "4 a resumed session no longer plays as it was recorded\n";

// A resumed session's start line, checked as --map and --at are.
bool startAtMap(const std::string& map, int column, int row, std::string& fault) {
  const std::string cell = std::to_string(column) + "," + std::to_string(row);
  return velmora::startRunAt(map, &cell, fault);
}

int refuse(const std::string& message) {
  std::fprintf(stderr, "velmora: %s\n", message.c_str());
  return usageStatus;
}

}  // namespace

int main(int argc, char** argv) {
  velmora::files::guardStandardStreams();
  velmora::WindowSession session;
  std::string dataDirectory, startMap, startCell;
  bool cellGiven = false;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    const bool hasValue = i + 1 < argc;
    if (option == "--help" || option == "-h") {
      std::fputs(usage, stdout);
      return 0;
    } else if (option == "--version") {
      std::printf("velmora %s\n", velmora::versionString);
      return 0;
    } else if (option == "--no-record") {
      session.recordByDefault = false;
    } else if (option == "--resume") {
      session.resume = true;
      // The file is optional: what follows is an option or nothing.
      if (hasValue && std::strncmp(argv[i + 1], "--", 2) != 0) session.resumePath = argv[++i];
    } else if (!hasValue) {
      return refuse("unknown option or missing value: " + option + " (velmora --help lists the options)");
    } else if (option == "--data") {
      dataDirectory = argv[++i];
    } else if (option == "--map") {
      startMap = argv[++i];
    } else if (option == "--at") {
      startCell = argv[++i];
      cellGiven = true;
    } else if (option == "--record") {
      session.recordPath = argv[++i];
    } else {
      return refuse("unknown option: " + option + " (velmora --help lists the options)");
    }
  }
  // Paths are the caller's, not the data folder's.
  std::error_code noFolder;
  for (std::string* path : {&session.recordPath, &session.resumePath})
    if (!path->empty()) *path = std::filesystem::absolute(*path, noFolder).string();
  if (noFolder) return refuse("the current folder: " + noFolder.message());
  if (!dataDirectory.empty() && chdir(dataDirectory.c_str()) != 0)
    return refuse(dataDirectory + ": " + std::strerror(errno));
  if (cellGiven && startMap.empty()) return refuse("--at needs --map");
  if (session.resume && !startMap.empty())
    return refuse("--map: a resumed session goes on where it was, not at another map");
  session.startAtMap = startAtMap;
  std::string fault;
  if (!startMap.empty()) {
    if (!velmora::startRunAt(startMap, cellGiven ? &startCell : nullptr, fault)) return refuse(fault);
    // A replay of this session starts where it did.
    const velmora::StartAt& start = *velmora::startAt();
    session.headerLines += velmora::startLine(start.map, start.column, start.row);
  }
  session.recordingTitle = std::string("Velmora ") + velmora::versionString + " session";
  return velmora::runInWindow(velmora::runProgram, session);
}
