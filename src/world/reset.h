// The world's state back to how the program starts: no map, the view and the
// hero image at their start values. For runs that start the game over inside
// one process (the fuzz targets and their replay); the game itself never does.
#pragma once

namespace velmora {

void resetWorld();

}  // namespace velmora
