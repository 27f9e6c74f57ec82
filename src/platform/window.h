// The game in a real window. Declared without SDL so that app/ never sees it.
#pragma once

namespace velmora {

// Opens the window, runs the whole program and returns its exit status.
int runInWindow();

}  // namespace velmora
