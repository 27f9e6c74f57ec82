// velmora: the game for players, in an SDL2 window. With no option it is the
// game as it always was: it reads its data from the current directory.
#include <string>

#include "app/program.h"
#include "app/start_at.h"
#include "app/version.h"
#include "command_line/command_line.h"
#include "machines/window/parent_console.h"
#include "machines/window/sdl_window_entry.h"
#include "platform/files.h"
#include "platform/host_os.h"
#include "sessions/key_script.h"

namespace {

namespace commandLine = velmora::command_line;
using commandLine::OptionId;

constexpr commandLine::Program game = commandLine::Program::window;

// A resumed session's start line, checked as --map and --at are; the caller
// names the recording and the line before the fault.
bool startAtMap(const std::string& map, int column, int row, std::string& fault) {
  const std::string cell = std::to_string(column) + "," + std::to_string(row);
  return velmora::startRunAt(map, &cell, fault, {"start", "start"});
}

int refuse(const std::string& message) { return commandLine::refuse(game, message); }

// The game from its arguments to its exit status.
int play(int argc, char** argv) {
  velmora::host::takeArguments(argc, argv);
  velmora::files::guardStandardStreams();
  // A file size limit gives failed writes and their one line, not a killed game.
  velmora::host::ignoreFileSizeSignal();
  velmora::WindowSession session;
  commandLine::Start start;
  commandLine::Arguments arguments(game, argc, argv);
  commandLine::Given given;
  std::string fault;
  for (commandLine::Next next; (next = arguments.next(given, fault)) != commandLine::Next::end;) {
    if (next == commandLine::Next::refused) return refuse(fault);
    if (commandLine::takeStart(given, start)) continue;
    if (commandLine::answerAlone(given, game, velmora::versionString)) return 0;
    switch (given.option->id) {
      case OptionId::noRecord:
        session.recordByDefault = false;
        break;
      case OptionId::resume:
        session.resume = true;
        if (given.hasValue) session.resumePath = given.value;
        break;
      case OptionId::record:
        session.recordPath = given.value;
        break;
      default:
        break;  // the table offers the window nothing else
    }
  }
  std::string* const callersPaths[] = {&session.recordPath, &session.resumePath};
  if (!commandLine::settle(start, callersPaths, fault)) return refuse(fault);
  if (session.resume && !start.map.empty())
    return refuse("--map: a resumed session goes on where it was, not at another map");
  session.startAtMap = startAtMap;
  if (!start.map.empty()) {
    if (!velmora::startRunAt(start.map, start.cellGiven ? &start.cell : nullptr, fault)) return refuse(fault);
    // A replay of this session starts where it did.
    const velmora::StartAt& startAt = *velmora::startAt();
    session.headerLines += velmora::startLine(startAt.map, startAt.column, startAt.row);
  }
  session.recordingTitle = std::string("Velmora ") + velmora::versionString + " session";
  session.version = velmora::versionString;
  return velmora::runInWindow(velmora::runProgram, session);
}

}  // namespace

int main(int argc, char** argv) {
  velmora::useParentConsole();
  return velmora::reportFailure(play(argc, argv));
}
