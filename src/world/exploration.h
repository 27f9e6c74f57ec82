// The exploration loop: the game's main loop while the player walks the map.
#pragma once

namespace velmora {

// Runs from "maps.001" until Esc is held at the top of a pass.
void runExploration();

}  // namespace velmora
