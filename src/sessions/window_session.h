// What a window session keeps of itself besides the game: the recording it
// writes and the recording it resumes. Plain data, set by the program's main.
#pragma once

#include <string>

namespace velmora {

struct WindowSession {
  std::string recordPath;       // --record FILE, absolute; empty: the default
  bool recordByDefault = true;  // into the state folder's sessions, unless --no-record
  bool resume = false;          // --resume
  std::string resumePath;       // the recording resumed; empty with resume: the last session
  // Lines the recording starts with, describing how the run began (a start
  // at a map); a replay reads them back.
  std::string headerLines;
  // The recording's first comment line: the game and its version.
  std::string recordingTitle;
  // The game's version, as a recording notes it and a resume compares it.
  std::string version;
  // Puts the game's start at a map, for a resumed session that began at one;
  // false with the fault when the map or the cell no longer serve.
  using StartAtMap = bool (*)(const std::string& map, int column, int row, std::string& fault);
  StartAtMap startAtMap = nullptr;
};

}  // namespace velmora
