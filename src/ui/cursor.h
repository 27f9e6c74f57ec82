// The menu cursor, a hand pointing at the row to choose, and the list
// selection built on it. Shared state: callers read selection afterwards, and
// loops of their own move the cursor and selection directly.
#pragma once

#include <cstdint>

namespace velmora {

extern std::uint8_t cursorX;  // 8-bit, as the game's cursor arithmetic is
extern std::uint8_t cursorY;
extern std::int16_t selection;  // -1 after Esc
extern std::uint8_t cursorBackground[18 * 15];

void saveUnderCursor();
void drawCursor();
void restoreUnderCursor();

// Runs until Space (selection holds the row) or Esc (selection is -1). A start
// of -1 keeps the current selection.
void selectFromList(int lastIndex, int x, int y, int rowStep, int start);

// One pass without the Space test; true after Esc.
bool stepListSelection(int lastIndex, int rowStep);

}  // namespace velmora
