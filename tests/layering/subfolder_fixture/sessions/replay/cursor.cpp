// A session file in a folder of its own, reaching up into a front end with an
// include in angle brackets: still an upward include.
#include <machines/window/sdl_machine.h>

#include "platform/keyboard.h"
