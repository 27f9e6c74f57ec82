#include "machines/window/session_files.h"

#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "command_line/command_line.h"
#include "pictures/user_folders.h"
#include "platform/files.h"

namespace velmora {

namespace {
constexpr std::int64_t resumeMostUs = 100 * 3'600'000'000LL;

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
                      SessionFiles& files, int& status) {
  std::string error;
  // The recording resumed is read whole before any session is written: it
  // may be the one a new recording replaces.
  if (session.resume) {
    std::string path = session.resumePath;
    if (path.empty()) {
      std::string folder;
      if (!sessionsFolder(folder, error)) return status = refuseSession(error), false;
      const std::vector<std::string> found = sessions::list(folder);
      if (found.empty()) return status = refuseSession("no session to resume in " + folder), false;
      path = found.back();
    }
    if (!readKeyScript(path, resumed, error)) return status = refuseSession(error), false;
    // A replay runs at some thirty thousand refreshes a second: past this it
    // would keep the player waiting longer than a quarter of an hour.
    if (resumed.lastUs > resumeMostUs)
      return status = refuseSession(path + ": goes on for " + std::to_string(resumed.lastUs / 3'600'000'000) +
                                    " hours of play; a session of at most " +
                                    std::to_string(resumeMostUs / 3'600'000'000) + " hours resumes"),
             false;
    // A session that began at a map resumes from there.
    if (resumed.hasStart &&
        (session.startAtMap == nullptr ||
         !session.startAtMap(resumed.startMap, resumed.startColumn, resumed.startRow, error)))
      return status = refuseSession(path + ": line " + std::to_string(resumed.startLine) + ": " +
                                    (session.startAtMap ? error : "cannot start at a map")),
             false;
    std::fprintf(stderr, "velmora: resuming %s%s\n", path.c_str(),
                 resumed.endingUs >= 0 ? ", to just before the key that began the game's goodbye" : "");
    files.resumedPath = path;
  }

  std::string firstLines = "# " + session.recordingTitle + "\n";
  if (!session.version.empty()) firstLines += "version " + session.version + "\n";
  firstLines += session.headerLines;
  if (session.headerLines.empty() && resumed.hasStart)
    firstLines += startLine(resumed.startMap, resumed.startColumn, resumed.startRow);
  // A resumed session's recording is placed only once its replay played as
  // recorded: one that diverges leaves nothing, and the old file stands.
  const SessionRecorder::Placing placing =
      session.resume ? SessionRecorder::Placing::replaceLater : SessionRecorder::Placing::replace;
  if (!session.recordPath.empty()) {
    // A file asked for by name that cannot be written is refused at once.
    if (!recorder.open(session.recordPath, placing, firstLines, error))
      return status = refuseSession(error), false;
    files.named = true;
    return true;
  }
  if (!session.recordByDefault) return true;
  // The default recording is a convenience: without it the game plays on.
  std::string folder;
  if (!sessionsFolder(folder, error)) {
    std::fprintf(stderr, "velmora: %s; this session is not recorded\n", error.c_str());
    return true;
  }
  // A name is claimed at once, even for a resumed session (the divergence
  // removes it): its second's name could be taken by the hand-over. Anything
  // at a name, a dangling link too, sends the session to the next one.
  const std::time_t began = std::time(nullptr);
  for (int attempt = 1; attempt < 100; ++attempt) {
    const std::string path = folder + "/" + sessions::fileName(began, attempt);
    if (recorder.open(path, SessionRecorder::Placing::newName, firstLines, error)) {
      files.keptFolder = folder;
      return true;
    }
    if (!recorder.nameTaken()) break;
    error.clear();
  }
  if (error.empty()) error = folder + ": no free session name for this second";
  std::fprintf(stderr, "velmora: %s; this session is not recorded\n", error.c_str());
  return true;
}

}  // namespace velmora
