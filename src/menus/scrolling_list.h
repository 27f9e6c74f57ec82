// The key tests every scrolling list of the menus and shops makes in a pass.
#pragma once

#include "ui/windows.h"

namespace velmora {

// The last top row a list scrolls to: its rows then reach slot 147.
constexpr int lastListTop = 140;

struct ScrollingPage {
  const Window& window;
  void (*drawPage)(int x, int y, int top);
  int x, y;
};

// Four separate tests, each seeing selection as the one before left it, so a
// held arrow can step onto the page's edge row and scroll in the same pass.
void stepScrollingList(const ScrollingPage& page, int lastRow, int rowStep, int& top);

}  // namespace velmora
