// Map transitions: an exit cell under the hero loads the map it names and
// places him where its table says.
#pragma once

namespace velmora {

// Leaves through the exit under the hero, if there is one.
void checkExit();

}  // namespace velmora
