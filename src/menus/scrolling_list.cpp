/*
 * Steps the shared selection and cursorY within a page and, at its edge rows, moves the page's top
 * instead.
 */
#include "menus/scrolling_list.h"

#include <cstdint>

#include "platform/frame_buffers.h"
#include "platform/keyboard.h"
#include "ui/cursor.h"

namespace velmora {

namespace {

void scrollTo(const ScrollingPage& page, int top) {
  redrawWindow(page.window);
  page.drawPage(page.x, page.y, top);
  delayMs(100);
}

}  // namespace

void stepScrollingList(const ScrollingPage& page, int lastRow, int rowStep, int& top) {
  if (keyDown(key::up) && selection > 0) {
    --selection;
    cursorY = static_cast<std::uint8_t>(cursorY - rowStep);
    delayMs(100);
  }
  // From top 5 and selection 1, a held up key gives selection 0 and then top 4: entry 6 to entry 4
  // in one pass.
  if (keyDown(key::up) && selection == 0 && top > 0) scrollTo(page, --top);
  if (keyDown(key::down) && selection < lastRow) {
    ++selection;
    cursorY = static_cast<std::uint8_t>(cursorY + rowStep);
    delayMs(100);
  }
  if (keyDown(key::down) && selection == lastRow && top < lastListTop) scrollTo(page, ++top);
}

}  // namespace velmora
