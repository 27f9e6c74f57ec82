// The title sequence's own lettering in the large font: solid letters in
// colour 255, or textured letters that each take a patch of letteringTexture
// at a random offset. Both cast a one-pixel shadow down and to the right.
#pragma once

#include <cstdint>

#include "assets/assets.h"

namespace velmora {

// Read as rows of 71 pixels behind the image header.
extern ImageRecord letteringTexture;

// Pen advance of a character: its glyph's width + 1. A character without a
// glyph advances like a blank.
int letteringAdvance(std::uint8_t code);
// Sum of the advances of every character, blanks and gaps included.
int letteringWidth(const char* text);

void drawTexturedGlyph(int x, int y, std::uint8_t code);
void drawSolidGlyph(int x, int y, std::uint8_t code);

// Centred across the 320-pixel width with the top at row y. Whatever lies
// outside the draw target is cut off.
void drawTexturedLine(int y, const char* text);
void drawSolidLine(int y, const char* text);

}  // namespace velmora
