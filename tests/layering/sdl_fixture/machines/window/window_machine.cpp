// The window may know SDL.
#include <SDL2/SDL.h>
