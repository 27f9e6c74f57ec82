// The exploration loop: the game's main loop while the player walks the map.
#pragma once

namespace velmora {

// Runs from "maps.001" until Esc is held at the top of a pass.
void runExploration();

// One step attempt each; a free step scrolls the view a whole cell.
void stepRight();
void stepLeft();
void stepDown();
void stepUp();

// Leaves through the exit under the hero, if there is one.
void checkExit();

// Acts on the cell in front of the hero: pick-ups, messages, shops, chests.
void interact();

}  // namespace velmora
