#include "machines/window/session_files.h"

#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "command_line/command_line.h"
#include "pictures/user_folders.h"
#include "platform/files.h"

namespace velmora {

namespace {
// A session that cannot be opened is refused as an option is.
int refuseSession(const std::string& fault) {
  return command_line::refuse(command_line::Program::window, fault);
}

// The state folder's sessions, made if need be; false with the fault.
bool sessionsFolder(std::string& folder, std::string& error) {
  if (!userFolders::stateFolder(folder, error)) return false;
  folder += "/sessions";
  return userFolders::makeFolders(folder, error);
}
}  // namespace

bool openSessionFiles(const WindowSession& session, KeyScript& resumed, SessionRecorder& recorder,
                      int& status) {
  std::string error;
  // The recording resumed is read whole before any session is written: it
  // may be the one a new recording replaces, or the oldest one kept.
  if (session.resume) {
    std::string path = session.resumePath;
    if (path.empty()) {
      std::string folder;
      if (!sessionsFolder(folder, error)) return status = refuseSession(error), false;
      const std::vector<std::string> found = sessions::list(folder);
      if (found.empty()) return status = refuseSession("no session to resume in " + folder), false;
      path = found.back();
    }
    std::string text;
    if (!files::readFile(path, text, error)) return status = refuseSession(error), false;
    if (!parseKeyScript(text, resumed, error)) return status = refuseSession(path + ": " + error), false;
    // A session that began at a map resumes from there.
    if (resumed.hasStart &&
        (session.startAtMap == nullptr ||
         !session.startAtMap(resumed.startMap, resumed.startColumn, resumed.startRow, error)))
      return status = refuseSession(path + ": line " + std::to_string(resumed.startLine) + ": " +
                                    (session.startAtMap ? error : "cannot start at a map")),
             false;
    std::fprintf(stderr, "velmora: resuming %s\n", path.c_str());
  }

  std::string firstLines = "# " + session.recordingTitle + "\n" + session.headerLines;
  if (session.headerLines.empty() && resumed.hasStart)
    firstLines += startLine(resumed.startMap, resumed.startColumn, resumed.startRow);
  if (!session.recordPath.empty()) {
    // A file asked for by name that cannot be written is refused at once.
    if (!recorder.open(session.recordPath, false, firstLines, error))
      return status = refuseSession(error), false;
    return true;
  }
  if (!session.recordByDefault) return true;
  // The default recording is a convenience: without it the game plays on.
  std::string folder;
  if (!sessionsFolder(folder, error)) {
    std::fprintf(stderr, "velmora: %s; this session is not recorded\n", error.c_str());
    return true;
  }
  const std::time_t began = std::time(nullptr);
  for (int attempt = 1; attempt < 100; ++attempt) {
    const std::string path = folder + "/" + sessions::fileName(began, attempt);
    if (::access(path.c_str(), F_OK) == 0) continue;
    if (!recorder.open(path, true, firstLines, error)) break;
    sessions::prune(folder, sessions::kept);
    return true;
  }
  if (error.empty()) error = folder + ": no free session name for this second";
  std::fprintf(stderr, "velmora: %s; this session is not recorded\n", error.c_str());
  return true;
}

}  // namespace velmora
