/*
 * Runs a list cursor by polling keys once per presented frame. Each pass saves what lies under the
 * cursor, draws it, presents and restores, and only then moves, so VSCREEN is left without a
 * cursor between passes. cursorY and selection step together.
 */
#include "ui/cursor.h"

#include "assets/assets.h"
#include "platform/frame_buffers.h"
#include "platform/keyboard.h"

namespace velmora {

std::uint8_t cursorX = 0;
std::uint8_t cursorY = 0;
std::int16_t selection = 0;
std::uint8_t cursorBackground[18 * 15];

namespace {

// Must match the size of cursorBackground; the 16 x 13 pixels drawCursor touches fit inside.
constexpr int savedWidth = 18, savedRows = 15;

// The cursor always works on VSCREEN, whatever the draw target is.
std::uint8_t* screenPixel(int x, int y) {
  if (VSCREEN == nullptr || x < 0 || x >= vscreenWidth || y < 0 || y >= vscreenHeight) return nullptr;
  return VSCREEN + y * vscreenWidth + x;
}

void cursorPass(int lastIndex, int rowStep) {
  presentCursorFrame();
  if (keyDown(key::up) && selection > 0) {
    cursorY = static_cast<std::uint8_t>(cursorY - rowStep);
    --selection;
    // The pause limits a held key to at most ten rows a second.
    delayMs(100);
  }
  if (keyDown(key::down) && selection < lastIndex) {
    ++selection;
    cursorY = static_cast<std::uint8_t>(cursorY + rowStep);
    delayMs(100);
  }
}

}  // namespace

// Pixels off the screen are skipped here and in restoreUnderCursor alike, so stale bytes never
// reach VSCREEN.
void saveUnderCursor() {
  for (int row = 0; row < savedRows; ++row)
    for (int column = 0; column < savedWidth; ++column)
      if (const std::uint8_t* pixel = screenPixel(cursorX + column, cursorY + row))
        cursorBackground[row * savedWidth + column] = *pixel;
}

void restoreUnderCursor() {
  for (int row = 0; row < savedRows; ++row)
    for (int column = 0; column < savedWidth; ++column)
      if (std::uint8_t* pixel = screenPixel(cursorX + column, cursorY + row))
        *pixel = cursorBackground[row * savedWidth + column];
}

void drawCursor() {
  const std::uint8_t* pixels = imagePixels(cursorImage);
  for (int row = 0; row < 13; ++row)
    for (int column = 0; column < 16; ++column) {
      const std::uint8_t value = pixels[row * 16 + column];
      if (value == 0) continue;
      if (std::uint8_t* pixel = screenPixel(cursorX + column, cursorY + row)) *pixel = value;
    }
}

void selectFromList(int lastIndex, int x, int y, int rowStep, int start) {
  cursorX = static_cast<std::uint8_t>(x);
  cursorY = static_cast<std::uint8_t>(y);
  // Only selection follows start, so y must already be that row's: start 2 with rowStep 13 needs
  // the list's top + 26.
  if (start != -1) selection = static_cast<std::int16_t>(start);
  for (;;) {
    // Space already held returns here before a frame is drawn, with selection at its starting row.
    if (keyDown(key::space)) return;
    cursorPass(lastIndex, rowStep);
    if (keyDown(key::esc)) {
      selection = -1;
      return;
    }
  }
}

bool stepListSelection(int lastIndex, int rowStep) {
  cursorPass(lastIndex, rowStep);
  if (keyDown(key::esc)) {
    selection = -1;
    return true;
  }
  return false;
}

}  // namespace velmora
