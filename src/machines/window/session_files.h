// A window session's files: the recording a resumed session replays, found
// and read whole, and the recording this session writes, opened.
#pragma once

#include <string>

#include "sessions/key_script.h"
#include "sessions/session_recorder.h"
#include "sessions/window_session.h"

namespace velmora {

// What the session's end needs to know of its files.
struct SessionFiles {
  std::string keptFolder;   // the sessions folder the recording went into; empty for none or --record
  std::string resumedPath;  // the recording resumed, never deleted by the keeping rule
  bool named = false;       // --record FILE: a recording the player asked for by name
};

// Main thread, before the game starts. With session.resume, resumed is the
// recording read and the game's start is put where it began; its recording
// is put in place at the hand-over. False with the exit status when the
// session is refused (said on stderr).
bool openSessionFiles(const WindowSession& session, KeyScript& resumed, SessionRecorder& recorder,
                      SessionFiles& files, int& status);

}  // namespace velmora
