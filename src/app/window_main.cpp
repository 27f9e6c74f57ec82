// velmora: the game for players, in an SDL2 window. No command line, no
// environment, no configuration: it reads its data from the current directory.
#include "app/program.h"
#include "platform/files.h"
#include "platform/sdl_window_entry.h"

int main() {
  velmora::files::guardStandardStreams();
  return velmora::runInWindow(velmora::runProgram);
}
