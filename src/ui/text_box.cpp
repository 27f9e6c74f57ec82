#include "ui/text_box.h"

#include <cstring>

#include "platform/frame_buffers.h"
#include "records/text_field.h"
#include "ui/text.h"
#include "ui/windows.h"

namespace velmora {

std::uint8_t scrollBuffer[scrollBufferWidth * scrollBufferRows];

namespace {

constexpr int textLeft = 58, textTop = 128;  // the window's left + 8, y - height / 2 + 8
constexpr int textWidth = 200, textRows = 50;
constexpr std::uint8_t interior = 136;  // the window frame's interior colour

void clearScrollBuffer() { std::memset(scrollBuffer, interior, sizeof scrollBuffer); }

// The text from the start of line i: after its i-th backquote.
std::string_view fromLine(std::string_view text, int line) {
  std::size_t at = 0;
  for (int found = 0; found < line && at < text.size(); ++at)
    if (text[at] == lineSeparator) ++found;
  return text.substr(at);
}

}  // namespace

void textBox(char* text, std::size_t capacity) {
  setDrawTarget(VSCREEN);
  const int lines = breakLines(text, capacity);
  const std::string_view broken = fieldText(text, capacity);
  clearScrollBuffer();
  saveWindowBackground(textBoxWindow);
  openWindow(textBoxWindow);
  typewriteLines(broken, textLeft, textTop);
  presentFrame();
  waitForSpace();

  setDrawTarget(scrollBuffer, sizeof scrollBuffer);
  for (int i = 0; i + 4 < lines; ++i) {
    clearScrollBuffer();
    drawTextLines(fromLine(broken, i), 0, 0);
    // Thirteen frames move the lines up one row each; the bottom line is then blank.
    for (int s = 1; s <= linePitch; ++s) {
      for (int row = 0; row < textRows; ++row)
        std::memcpy(VSCREEN + (textTop + row) * 320 + textLeft, scrollBuffer + (s + row) * scrollBufferWidth,
                    textWidth);
      presentFrame();
    }
    setDrawTarget(VSCREEN);
    typewriteLine(fromLine(broken, i + 4), textLeft, textTop + 3 * linePitch);
    setDrawTarget(scrollBuffer, sizeof scrollBuffer);
    if (i % 4 == 3) waitForSpace();
  }
  waitForSpace();
  setDrawTarget(VSCREEN);
  closeWindow(textBoxWindow);
}

}  // namespace velmora
