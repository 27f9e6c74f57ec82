// Space on the map: the cell in front of the hero.
#pragma once

namespace velmora {

// Acts on the cell in front of the hero: pick-ups, messages, shops, chests.
void interact();

}  // namespace velmora
