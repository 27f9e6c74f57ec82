#include "ui/text.h"

#include <cstring>

#include "assets/assets.h"
#include "platform/frame_buffers.h"
#include "platform/keyboard.h"
#include "records/text_field.h"

namespace velmora {

namespace {

Glyph glyphFor(std::uint8_t code) {
  if (code < 32 || code > 127) return nullptr;
  return smallFont[code - 32];
}

// The start of each character at or after the given line of a block.
template <typename DrawCharacter>
void forEachLineCharacter(std::string_view text, int x, int y, bool oneLine, DrawCharacter draw) {
  int line = 0, offset = 0;
  for (char c : text) {
    const auto code = static_cast<std::uint8_t>(c);
    if (c == lineSeparator) {
      if (oneLine || ++line == 4) return;
      y += linePitch;
      offset = 0;
      continue;
    }
    draw(x + offset, y, code);
    offset += characterAdvance(code);
  }
}

void typewriteCharacter(int x, int y, std::uint8_t code) {
  drawGlyph(x, y, code);
  presentFrame();
  if (keyDown(key::leftShift) == 0) delayMs(50);
}

}  // namespace

void drawGlyph(int x, int y, std::uint8_t code) {
  if (code == ' ') return;
  const Glyph glyph = glyphFor(code);
  if (glyph == nullptr) return;
  const int width = imageWidth(glyph), height = imageHeight(glyph);
  const std::uint8_t* pixels = imagePixels(glyph);
  // Top to bottom, so each row's ink covers the shadow of the row above.
  for (int row = 0; row < height; ++row)
    for (int column = 0; column < width; ++column) {
      if (pixels[row * width + column] == 0) continue;
      if (std::uint8_t* ink = targetPixel320(x + column, y + row)) *ink = 255;
      if (std::uint8_t* shadow = targetPixel320(x + column, y + row + 1)) *shadow = 0;
    }
}

void drawString(int x, int y, std::string_view text) {
  int offset = 0;
  for (char c : text) {
    drawGlyph(x + offset, y, static_cast<std::uint8_t>(c));
    offset += characterAdvance(static_cast<std::uint8_t>(c));
  }
}

void drawCentredString(int y, std::string_view text) { drawString((320 - textAdvance(text)) >> 1, y, text); }

void drawTextLines(std::string_view text, int x, int y) {
  forEachLineCharacter(text, x, y, false, drawGlyph);
}

void typewriteLines(std::string_view text, int x, int y) {
  forEachLineCharacter(text, x, y, false, typewriteCharacter);
}

void typewriteLine(std::string_view text, int x, int y) {
  forEachLineCharacter(text, x, y, true, typewriteCharacter);
}

int breakLines(char* text, std::size_t capacity) {
  std::size_t length = fieldText(text, capacity).size();
  int lines = 1, width = 0;
  std::size_t lineStart = 0;
  // The last character is never measured.
  for (std::size_t i = 0; i + 1 < length; ++i) {
    width += characterAdvance(static_cast<std::uint8_t>(text[i]));
    if (text[i] == lineSeparator) {
      ++lines;
      width = 0;
      lineStart = i + 1;
    }
    if (width < lineBreakWidth) continue;
    // Back to the nearest space of this line, never into the line before.
    std::size_t space = i + 1;
    while (space > lineStart && text[space - 1] != ' ') --space;
    if (space > lineStart) {
      text[space - 1] = lineSeparator;
      i = space - 1;
    } else if (i > lineStart && length + 1 < capacity) {
      // One word fills the line: break it before the character that reached 200.
      std::memmove(text + i + 1, text + i, length - i + 1);
      text[i] = lineSeparator;
      ++length;
    } else {
      continue;  // no room to insert: the drawing clips what is left
    }
    ++lines;
    width = 0;
    lineStart = i + 1;
  }
  return lines;
}

void waitForSpace() {
  while (keyDown(key::space) == 0) {
  }
}

}  // namespace velmora
