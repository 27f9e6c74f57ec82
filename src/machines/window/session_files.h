// A window session's files: the recording a resumed session replays, found
// and read whole, and the recording this session writes, opened.
#pragma once

#include "sessions/key_script.h"
#include "sessions/session_recorder.h"
#include "sessions/window_session.h"

namespace velmora {

// Main thread, before the game starts. With session.resume, resumed is the
// recording read and the game's start is put where it began. False with the
// exit status when the session is refused (said on stderr).
bool openSessionFiles(const WindowSession& session, KeyScript& resumed, SessionRecorder& recorder,
                      int& status);

}  // namespace velmora
