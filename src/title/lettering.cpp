// Large-font lettering into drawTarget, taken as rows of 320 pixels. Every
// pixel goes through targetPixel320, so a line wider than the screen is cut
// at its edges instead of spilling into the next row or past the buffer.
#include "title/lettering.h"

#include "platform/frame_buffers.h"
#include "platform/random.h"

namespace velmora {

ImageRecord letteringTexture = nullptr;

namespace {

constexpr std::uint8_t blank = 32;
constexpr std::uint8_t lastLargeCode = 122;
constexpr int textureRowPixels = 71;
constexpr int textureOffsets = 20;
constexpr std::uint8_t solidInk = 255;
constexpr std::uint8_t shadowColour = 0;

// The glyph to draw, or nullptr for a blank and for codes the font lacks.
Glyph inkedGlyph(std::uint8_t code) {
  if (code <= blank || code > lastLargeCode) return nullptr;
  return largeFont[code - blank];
}

std::uint8_t texturePixel(int column, int row) {
  if (letteringTexture == nullptr || column < 0 || column >= textureRowPixels || row < 0 ||
      row >= imageHeight(letteringTexture))
    return shadowColour;
  return imagePixels(letteringTexture)[row * textureRowPixels + column];
}

void plot(int x, int y, std::uint8_t colour) {
  if (std::uint8_t* pixel = targetPixel320(x, y)) *pixel = colour;
}

// Top to bottom and left to right, so a later ink pixel covers the shadow of
// an earlier one: the shadow shows only where the glyph leaves background.
template <typename InkColour>
void drawGlyphInk(int x, int y, Glyph glyph, InkColour inkAt) {
  const int width = imageWidth(glyph), height = imageHeight(glyph);
  const std::uint8_t* pixels = imagePixels(glyph);
  for (int i = 0; i < height; ++i)
    for (int j = 0; j < width; ++j) {
      if (pixels[i * width + j] == 0) continue;
      plot(x + j, y + i, inkAt(j, i));
      plot(x + j + 1, y + i + 1, shadowColour);
    }
}

template <typename DrawGlyph>
void drawCentredLine(int y, const char* text, DrawGlyph draw) {
  int x = (320 - letteringWidth(text)) >> 1;
  for (const char* c = text; *c != '\0'; ++c) {
    const auto code = static_cast<std::uint8_t>(*c);
    draw(x, y, code);
    x += letteringAdvance(code);
  }
}

}  // namespace

int letteringAdvance(std::uint8_t code) {
  const Glyph glyph = inkedGlyph(code);
  return imageWidth(glyph ? glyph : largeFont[0]) + 1;
}

int letteringWidth(const char* text) {
  int total = 0;
  for (const char* c = text; *c != '\0'; ++c) total += letteringAdvance(static_cast<std::uint8_t>(*c));
  return total;
}

void drawTexturedGlyph(int x, int y, std::uint8_t code) {
  // Drawn for every character, blanks included, so a line's offsets depend
  // only on its length and the generator state.
  const int column = nextRandom() % textureOffsets;
  const int row = nextRandom() % textureOffsets;
  const Glyph glyph = inkedGlyph(code);
  if (glyph == nullptr) return;
  drawGlyphInk(x, y, glyph, [&](int j, int i) { return texturePixel(column + j, row + i); });
}

void drawSolidGlyph(int x, int y, std::uint8_t code) {
  const Glyph glyph = inkedGlyph(code);
  if (glyph == nullptr) return;
  drawGlyphInk(x, y, glyph, [](int, int) { return solidInk; });
}

void drawTexturedLine(int y, const char* text) { drawCentredLine(y, text, drawTexturedGlyph); }

void drawSolidLine(int y, const char* text) { drawCentredLine(y, text, drawSolidGlyph); }

}  // namespace velmora
