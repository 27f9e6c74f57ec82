// Exits: standing on an exit cell fades the screen out, loads the map the exit
// names and shows the hero at its destination in one frame.
#include "world/transitions.h"

#include <cstdio>
#include <cstring>

#include "platform/frame_buffers.h"
#include "platform/palette.h"
#include "platform/process.h"
#include "world/map.h"
#include "world/map_drawing.h"
#include "world/view.h"

namespace velmora {

void checkExit() {
  const std::uint8_t exit = exitAt(heroColumn(), heroRow());
  // Only exits 1..9 have tables; a higher number is no exit.
  if (exit == 0 || exit >= exitCount) return;
  const int column = readInt16(exitDestX + exit * 2), row = readInt16(exitDestY + exit * 2);
  // A hero put outside the grid could never move again: the map is refused.
  if (!insideGrid(column, row)) {
    char fault[96];
    std::snprintf(fault, sizeof fault, "%s: exit %d leads to column %d, row %d, outside the 240 x 200 map\n",
                  currentMapFile(), exit, column, row);
    fatalExit(fault);
  }
  fadeToBlackFast();
  waitRetrace();
  fill(videoMemory, 0, screenBytes);
  viewY = viewYFor(row);
  viewX = viewXFor(column);
  // The name comes from the map being left, before the load replaces it; a
  // name that fills its 20 bytes has no NUL and is cut to 19.
  char name[exitNameBytes];
  std::memcpy(name, exitMapNames + exit * exitNameBytes, exitNameBytes);
  name[exitNameBytes - 1] = '\0';
  loadMap(name);
  drawMapFrame(true, 0, 0);
}

}  // namespace velmora
