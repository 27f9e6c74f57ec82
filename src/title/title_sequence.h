// The title sequence: fire, credits scroll, title screen and story scroll,
// cycling until Enter has been pressed on a title screen.
#pragma once

#include <cstdint>

namespace velmora {

// Set only by the title screen, once Enter has been registered; never cleared.
extern std::uint8_t titleDone;

void runTitleSequence();

}  // namespace velmora
