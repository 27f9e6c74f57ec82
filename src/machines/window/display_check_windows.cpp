/*
 * A constant answer: no environment variable is looked at here.
 */
#include "machines/window/display_check.h"

namespace velmora {

bool haveDisplay() { return true; }

}  // namespace velmora
