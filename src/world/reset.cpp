/*
 * Puts shared world state back, while the hero's facing and walk are left to initHeroSprite.
 */
#include "world/reset.h"

#include "world/map.h"
#include "world/townspeople.h"
#include "world/view.h"

namespace velmora {

void resetWorld() {
  clearMap();
  viewX = startViewX;
  viewY = startViewY;
  stepSize = 1;
  resetHeroPosition();
  townspeopleTick = 0;
}

}  // namespace velmora
