// Text in the small font: always white with a black shadow, lines 13 pixels
// apart, the backquote as the line separator of every multi-line operation.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "assets/assets.h"

namespace velmora {

constexpr char lineSeparator = '`';
constexpr int linePitch = 13;
constexpr int lineBreakWidth = 200;

// Advance of one character: its glyph's width + 1; a character without a
// glyph advances like a space. Here in the header so that the item compiler
// measures names exactly as drawString places them.
inline int characterAdvance(std::uint8_t code) {
  const bool hasGlyph = code >= 32 && code <= 127;
  return imageWidth(smallFont[hasGlyph ? code - 32 : 0]) + 1;
}

inline int textAdvance(std::string_view text) {
  int total = 0;
  for (char c : text) total += characterAdvance(static_cast<std::uint8_t>(c));
  return total;
}

void drawGlyph(int x, int y, std::uint8_t code);
void drawString(int x, int y, std::string_view text);
void drawCentredString(int y, std::string_view text);
void drawTextLines(std::string_view text, int x, int y);
void typewriteLines(std::string_view text, int x, int y);
void typewriteLine(std::string_view text, int x, int y);

// Turns spaces into backquotes so that no line reaches 200 pixels; a word that
// alone reaches 200 pixels is broken inside, with a backquote inserted while
// the buffer (capacity bytes, NUL included) has room. Returns the line count.
int breakLines(char* text, std::size_t capacity);

// Returns once Space is held; no retrace wait, no pause.
void waitForSpace();

}  // namespace velmora
