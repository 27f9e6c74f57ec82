// The title sequence's state back to how the program starts: no Enter seen,
// a cold fire, no lettering texture.
#pragma once

namespace velmora {

void resetTitle();

}  // namespace velmora
