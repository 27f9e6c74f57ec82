// The toolkit's state back to how the program starts: the fixed windows
// released (start-up creates them again), the cursor and selection at 0.
#pragma once

namespace velmora {

// Uses the installed machine to release the window buffers it gave.
void resetUi();

}  // namespace velmora
