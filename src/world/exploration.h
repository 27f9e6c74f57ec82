// The exploration loop: the game's main loop while the player walks the map.
#pragma once

// Until fuzz/ includes them itself: its targets take the steps, exits and
// interaction from here.
#include "world/interaction.h"
#include "world/movement.h"
#include "world/transitions.h"

namespace velmora {

// Runs from "maps.001" until Esc is held at the top of a pass.
void runExploration();

}  // namespace velmora
