// The platform's state back to how the program starts: the keyboard handler
// removed with no key held, the tile-animation clock at 0, the displayed frame
// and the DAC black, the random generator unseeded, and neither a close nor a
// shut-down handler registered (start-up registers them again). The frame
// buffers are the machine's to release and stay as they are.
#pragma once

namespace velmora {

void resetPlatform();

}  // namespace velmora
