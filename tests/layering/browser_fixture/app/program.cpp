// The program's top, reaching into the browser: only the page may.
#include <emscripten/html5.h>

#include "platform/machine.h"
