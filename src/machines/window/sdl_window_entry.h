// The window's entry: the game in an SDL window, declared without SDL so
// that app/ never sees it.
#pragma once

#include "platform/machine.h"
#include "sessions/window_session.h"

namespace velmora {

// Opens the window, runs the program in it and returns its exit status.
int runInWindow(ProgramEntry program, const WindowSession& session);

}  // namespace velmora
