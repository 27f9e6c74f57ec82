// Whether there is a display to open the window on, asked before SDL is.
#pragma once

namespace velmora {

// Without a display SDL falls back to a driver that shows nothing, and the
// game would play unseen for ever. A driver named on purpose is taken as it
// is. Windows always has its desktop.
bool haveDisplay();

}  // namespace velmora
