// The menu cursor, a hand pointing at the row to choose, and the list
// selection built on it. Shared state: callers read selection afterwards, and
// loops of their own move the cursor and selection directly.
#pragma once

#include <cstdint>

#include "platform/frame_buffers.h"

namespace velmora {

extern std::uint8_t cursorX;  // 8-bit, as the game's cursor arithmetic is
extern std::uint8_t cursorY;
extern std::int16_t selection;  // -1 after Esc
extern std::uint8_t cursorBackground[18 * 15];

void saveUnderCursor();
void drawCursor();
void restoreUnderCursor();

// One frame of a list: the cursor drawn over what it covers, drawOver for what
// the same frame shows beside it (a description), the frame presented after a
// retrace, and the cursor taken off again so that the list can move.
template <typename DrawOver>
void presentCursorFrame(DrawOver&& drawOver) {
  saveUnderCursor();
  drawCursor();
  drawOver();
  waitRetrace();
  presentFrame();
  restoreUnderCursor();
}
inline void presentCursorFrame() {
  presentCursorFrame([] {});
}

// Runs until Space (selection holds the row) or Esc (selection is -1). A start
// of -1 keeps the current selection.
void selectFromList(int lastIndex, int x, int y, int rowStep, int start);

// One pass without the Space test; true after Esc.
bool stepListSelection(int lastIndex, int rowStep);

}  // namespace velmora
