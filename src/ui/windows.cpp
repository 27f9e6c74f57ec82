/*
 * Draws framed windows into the current draw target and animates them by presenting one frame per
 * size. A window's record carries its place and a buffer for the pixels beneath it: initWindow
 * allocates the buffer, saveWindowBackground fills it and closeWindow paints it back. Opening does
 * not save, so the caller saves first, while the screen beneath is still untouched. Windows that
 * overlap have to close in reverse order, since the later one's copy contains the earlier one.
 */
#include "ui/windows.h"

#include <cstring>

#include "assets/assets.h"
#include "platform/frame_buffers.h"
#include "platform/machine.h"
#include "ui/window_places.h"

namespace velmora {

Window textBoxWindow, menuWordsWindow, goldWindow, heroLineWindow1, heroLineWindow2, statusWindow,
    descriptionWindow, itemListWindow, equipmentWindow, itemStatsWindow, candidateListWindow, shopMenuWindow,
    shopPromptWindow, priceWindow, confirmQuestionWindow, itemNameWindow, confirmChoiceWindow;

namespace {

struct Geometry {
  int x, cellsWide, cellsHigh;
};

// For a centred window the left edge is worked out again and x is not read: the text box, 220 by
// 60, gets x 50 and 55 by 15 cells.
Geometry geometryOf(const Window& window) {
  const int x = window.centred ? (320 - window.width) / 2 : window.x;
  return {x, window.width / 4, window.height / 4};
}

// The saved area, row by row, between the buffer and the draw target.
template <typename CopyRow>
void forEachSavedRow(const Window& window, CopyRow copyRow) {
  const Geometry g = geometryOf(window);
  const int top = window.y - window.height / 2;
  // The 8 extra rows make room for the first closing frame: the text box at y 150, height 60,
  // saves rows 120 to 187.
  for (int row = 0; row < window.height + 8; ++row) {
    std::uint8_t* screen = targetPixel320(g.x, top + row);
    std::uint8_t* last = targetPixel320(g.x + window.width - 1, top + row);
    if (screen == nullptr || last == nullptr) continue;  // nothing is clipped for the fixed windows
    copyRow(screen, window.background + row * window.width);
  }
}

// A frame of k middle rows with its top row of cells at y - 2k.
void drawFrame(const Geometry& g, int y, int middleRows) {
  // Two pixels up for each four-pixel middle row keeps the growth even above and below: at y 150,
  // 14 middle rows cover 122 to 185.
  const int top = y - 2 * middleRows;
  // With the two corners this makes the frame one cell narrower than the saved area: 54 cells, 216
  // pixels, for a width of 220.
  const int inner = g.cellsWide - 3;
  auto drawRow = [&](int rowY, int left, int middle, int right) {
    drawFrameTile(left, g.x, rowY);
    for (int cell = 0; cell < inner; ++cell) drawFrameTile(middle, g.x + 4 * (cell + 1), rowY);
    drawFrameTile(right, g.x + 4 * (inner + 1), rowY);
  };
  drawRow(top, 0, 1, 2);
  for (int row = 0; row < middleRows; ++row) drawRow(top + 4 * (row + 1), 3, 4, 5);
  drawRow(top + 4 * (middleRows + 1), 6, 7, 8);
}

}  // namespace

bool initWindow(Window& window, int x, int y, int width, int height, bool centred) {
  window.x = static_cast<std::int16_t>(centred ? (320 - width) / 2 : x);
  window.y = static_cast<std::int16_t>(y);
  window.width = static_cast<std::uint8_t>(width);
  window.height = static_cast<std::uint8_t>(height);
  window.centred = centred ? 1 : 0;
  // Sized from the narrowed fields, not the arguments, so that the buffer matches what
  // forEachSavedRow copies.
  const std::size_t bytes = static_cast<std::size_t>(window.height + 8) * window.width;
  window.background = static_cast<std::uint8_t*>(machine().allocate(bytes));
  if (window.background == nullptr) return false;
  std::memset(window.background, 0, bytes);
  return true;
}

void saveWindowBackground(const Window& window) {
  forEachSavedRow(
      window, [&](std::uint8_t* screen, std::uint8_t* saved) { std::memcpy(saved, screen, window.width); });
}

void restoreWindowBackground(const Window& window) {
  forEachSavedRow(
      window, [&](std::uint8_t* screen, std::uint8_t* saved) { std::memcpy(screen, saved, window.width); });
}

void drawFrameTile(int tile, int x, int y) {
  const std::uint8_t* pixels = imagePixels(frameTiles[tile]);
  for (int row = 0; row < 4; ++row)
    for (int column = 0; column < 4; ++column)
      if (std::uint8_t* pixel = targetPixel320(x + column, y + row)) *pixel = pixels[row * 4 + column];
}

void openWindow(const Window& window) {
  const Geometry g = geometryOf(window);
  // Each frame covers the one before and reaches two pixels further at top and bottom, so nothing
  // is restored in between.
  for (int k = 0; k < g.cellsHigh; ++k) {
    drawFrame(g, window.y, k);
    presentTarget();
  }
}

void redrawWindow(const Window& window) {
  const Geometry g = geometryOf(window);
  // The size of the last opening frame. Its middle tiles wipe the contents, and presenting is left
  // to the caller.
  if (g.cellsHigh > 0) drawFrame(g, window.y, g.cellsHigh - 1);
}

void closeWindow(const Window& window) {
  const Geometry g = geometryOf(window);
  // The first closing frame is one cell higher than the open window.
  for (int k = g.cellsHigh; k >= 1; --k) {
    // From the second frame on the window shrinks, so without this the outer edge of the larger
    // frame would stay visible.
    restoreWindowBackground(window);
    drawFrame(g, window.y, k);
    presentTarget();
  }
  restoreWindowBackground(window);
  presentTarget();
}

namespace {

Window* const fixedWindows[] = {
    &textBoxWindow,       &menuWordsWindow,     &goldWindow,       &heroLineWindow1, &heroLineWindow2,
    &statusWindow,        &descriptionWindow,   &itemListWindow,   &equipmentWindow, &itemStatsWindow,
    &candidateListWindow, &shopMenuWindow,      &shopPromptWindow, &priceWindow,     &confirmQuestionWindow,
    &itemNameWindow,      &confirmChoiceWindow,
};

}  // namespace

// Also works after createFixedWindows stopped half way: records without a buffer are skipped.
// Emptying each record keeps a second call from releasing a buffer twice.
void releaseFixedWindows() {
  for (Window* window : fixedWindows) {
    if (window->background != nullptr) machine().release(window->background);
    *window = Window{};
  }
}

bool createFixedWindows() {
  const struct {
    Window& window;
    const WindowPlace& place;
  } table[] = {
      {textBoxWindow, textBoxPlace},
      {menuWordsWindow, menuWordsPlace},
      {goldWindow, goldPlace},
      {heroLineWindow1, heroLine1Place},
      {heroLineWindow2, heroLine2Place},
      {statusWindow, statusPlace},
      {descriptionWindow, descriptionPlace},
      {itemListWindow, itemListPlace},
      {equipmentWindow, equipmentPlace},
      {itemStatsWindow, itemStatsPlace},
      {candidateListWindow, candidateListPlace},
      {shopMenuWindow, shopMenuPlace},
      {shopPromptWindow, shopPromptPlace},
      {priceWindow, pricePlace},
      {confirmQuestionWindow, confirmQuestionPlace},
      {itemNameWindow, itemNamePlace},
      {confirmChoiceWindow, confirmChoicePlace},
  };
  // The table holds references, so initWindow fills the global records themselves. Windows made
  // before a failure keep their buffers.
  for (const auto& [window, place] : table)
    if (!initWindow(window, place.x, place.y, place.width, place.height, place.centred)) return false;
  return true;
}

}  // namespace velmora
