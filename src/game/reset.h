// The item table, the heroes, the inventory and the gold back to how the
// program starts: all zero, as before "items.dat" is read.
#pragma once

namespace velmora {

void resetGame();

}  // namespace velmora
