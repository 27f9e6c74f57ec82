// The exploration loop: the game's main loop while the player walks the map.
#pragma once

#include <cstdint>

namespace velmora {

// Runs from "maps.001" until Esc is held at the top of a pass.
void runExploration();

// The same loop from any map, the view's top-left cell first at (firstViewX,
// firstViewY) and so the hero at (firstViewX + heroViewColumn, firstViewY + heroViewRow).
void exploreMap(const char* fileName, std::int16_t firstViewX, std::int16_t firstViewY);

}  // namespace velmora
