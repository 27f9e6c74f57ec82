// Where text and the cursor go inside a window, derived from its record as the
// menus place them: the first line at x + 10 and y - height / 2 + 10, the
// cursor 10 pixels left of the window.
#pragma once

#include "ui/windows.h"

namespace velmora {

inline int firstLineX(const Window& window) { return window.x + 10; }
inline int firstLineY(const Window& window) { return window.y - window.height / 2 + 10; }
inline int cursorLeftOf(const Window& window) { return window.x - 10; }

}  // namespace velmora
