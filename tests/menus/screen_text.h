// Reads small-font text back off a frame, glyph by glyph, so that tests can
// say what a screen shows ("Damage: -5") rather than which pixels it holds.
#pragma once

#include <cstdint>
#include <string>

#include "assets/assets.h"
#include "ui/text.h"

namespace velmora::testing {

// Glyph c drawn at (x, y): ink is 255 exactly where the glyph has ink, within
// eight rows (a glyph's width takes in its empty spacing column).
inline bool glyphAt(const std::uint8_t* frame, int x, int y, int code) {
  const ImageRecord glyph = smallFont[code - 32];
  const int width = imageWidth(glyph), height = imageHeight(glyph);
  const std::uint8_t* pixels = imagePixels(glyph);
  for (int row = 0; row < 8; ++row)
    for (int column = 0; column < width; ++column) {
      const int px = x + column, py = y + row;
      if (px < 0 || px >= 320 || py < 0 || py >= 200) return false;
      const bool ink = column < width && row < height && pixels[row * width + column] != 0;
      if ((frame[py * 320 + px] == 255) != ink) return false;
    }
  return true;
}

// The text drawn from (x, y) on a 320-pixel-wide frame, up to the first run of
// three blanks or a place no glyph matches. A window's white edge would read as
// '|', which no text of the game holds, so that glyph is never matched.
inline std::string textAt(const std::uint8_t* frame, int x, int y, int maxCharacters = 40) {
  std::string text;
  int blanks = 0;
  while (static_cast<int>(text.size()) < maxCharacters) {
    int found = -1;
    for (int code = 33; code < 128; ++code)
      if (code != '|' && glyphAt(frame, x, y, code) &&
          (found < 0 || characterAdvance(code) > characterAdvance(found)))
        found = code;
    if (found < 0 && glyphAt(frame, x, y, ' ')) found = ' ';
    if (found < 0) break;
    text += static_cast<char>(found);
    blanks = found == ' ' ? blanks + 1 : 0;
    if (blanks == 3) break;
    x += characterAdvance(static_cast<std::uint8_t>(found));
  }
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// A line drawn with drawCentredString at row y.
inline std::string centredTextAt(const std::uint8_t* frame, int y, const std::string& expected) {
  return textAt(frame, (320 - textAdvance(expected)) >> 1, y, static_cast<int>(expected.size()) + 3);
}

}  // namespace velmora::testing
