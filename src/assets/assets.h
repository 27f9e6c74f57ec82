// The game's built-in pictures, fonts and palettes. The tables are generated at
// build time from the indexed PNGs and GIMP palettes under assets/art; of
// assets/, only this header and shop_tables.h (which declares the stock lists
// compiled from data/shops.csv) are written by hand.
#pragma once

#include <cstddef>
#include <cstdint>

namespace velmora {

// An ImageRecord as the game stores it: 16-bit width, 16-bit height (both
// little-endian), then width x height palette indices row by row. Readers take
// only the low byte of each size: no built-in image reaches 256 pixels.
using ImageRecord = const std::uint8_t*;

inline int imageWidth(ImageRecord image) { return image[0]; }
inline int imageHeight(ImageRecord image) { return image[2]; }
inline const std::uint8_t* imagePixels(ImageRecord image) { return image + 4; }

// A glyph is an ImageRecord used as a character; a font is indexed by code - 32.
using Glyph = ImageRecord;

constexpr int smallFontGlyphs = 96;  // codes 32..127
constexpr int largeFontGlyphs = 91;  // codes 32..122

extern const Glyph smallFont[smallFontGlyphs];
extern const Glyph largeFont[largeFontGlyphs];

extern const ImageRecord heroImages[8];          // facing code + step
extern const ImageRecord townspeopleImages[16];  // (appearance - 1) * 8 + facing + step
extern const ImageRecord frameTiles[9];          // corners, edges and interior
extern const ImageRecord cursorImage;

extern const ImageRecord teamLogoMask;    // 189 x 34
extern const ImageRecord creditsPicture;  // 235 x 93
extern const ImageRecord creditsTexture;  // 71 x 73
extern const ImageRecord storyTexture;    // 71 x 71

// The title panel in its run-length form: rows of an optional leading skip
// (0, count), then alternating literal runs (count, pixels) and skip runs (count).
constexpr int titlePanelWidth = 254;
constexpr int titlePanelRows = 70;
extern const std::uint8_t titlePanel[];
extern const std::size_t titlePanelSize;

// 256 entries of 6-bit red, green, blue.
constexpr int paletteBytes = 768;
using Palette = std::uint8_t[paletteBytes];

extern const Palette startupPalette;
extern const Palette mapBasePalette;
extern const Palette mapPalettes[3];  // map palette numbers 1..3
extern const Palette firePalette;
extern const Palette titlePalette;
extern const Palette creditsPalette;
extern const Palette storyPalette;

}  // namespace velmora
