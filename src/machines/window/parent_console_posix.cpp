#include "machines/window/parent_console.h"

namespace velmora {

// A terminal, a pipe or the desktop's own log keeps the lines here.
void useParentConsole() {}

int reportFailure(int status) { return status; }

}  // namespace velmora
