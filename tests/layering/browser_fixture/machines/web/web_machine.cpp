// The page may know the browser.
#include <emscripten.h>
