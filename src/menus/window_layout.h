// Where text and the cursor go inside a window, derived from its record as the
// menus place them: the first line at x + 10 and y - height / 2 + 10, the
// cursor 10 pixels left of the window.
#pragma once

#include "ui/windows.h"

namespace velmora {

constexpr int firstLineX(const Window& window) { return window.x + 10; }
constexpr int firstLineY(const Window& window) { return window.y - window.height / 2 + 10; }
constexpr int cursorLeftOf(const Window& window) { return window.x - 10; }

// One past the interior's last column, where the frame's right edge begins:
// a line of text fits when its advance ends there or before.
constexpr int interiorEnd(const Window& window) { return window.x + 4 * (window.width / 4) - 8; }

}  // namespace velmora
