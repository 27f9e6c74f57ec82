#include "machines/window/parent_console.h"

namespace velmora {

void useParentConsole() {}

}  // namespace velmora
