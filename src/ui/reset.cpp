/*
 * Gives back the fixed windows, then zeroes the globals that the list cursor and textBox keep
 * between calls.
 */
#include "ui/reset.h"

#include <cstring>

#include "ui/cursor.h"
#include "ui/text_box.h"
#include "ui/windows.h"

namespace velmora {

void resetUi() {
  releaseFixedWindows();
  cursorX = 0;
  cursorY = 0;
  selection = 0;
  std::memset(cursorBackground, 0, sizeof cursorBackground);
  std::memset(scrollBuffer, 0, sizeof scrollBuffer);
}

}  // namespace velmora
