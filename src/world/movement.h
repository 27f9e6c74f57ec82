// The hero's steps, a whole cell each, the view following pixel by pixel.
#pragma once

namespace velmora {

// One step attempt each.
void stepRight();
void stepLeft();
void stepDown();
void stepUp();

// True for the cell a step of the hero is entering, while the step runs: until
// it ends, his own cell still names the one he is leaving.
bool heroEntering(int column, int row);

}  // namespace velmora
