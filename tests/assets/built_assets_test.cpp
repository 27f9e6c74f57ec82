// The built-in tables as compiled from the real art: the shapes, indices and
// colours the rest of the game counts on.
#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "assets/assets.h"
#include "font_size_table.h"
#include "run_length_decoder.h"

namespace velmora::testing {
namespace {

// Both bytes of each size, so a stray high byte shows up too.
int recordWidth(ImageRecord image) { return image[0] | image[1] << 8; }
// The header is little-endian: width in bytes 0 and 1, height in bytes 2 and 3. The shift binds
// tighter than the "or", so only the high byte is moved up.
int recordHeight(ImageRecord image) { return image[2] | image[3] << 8; }
// Pixels lie row by row, and index 0 counts as blank. Nothing checks the position, so callers must
// keep x below the width and y below the height.
bool isInk(ImageRecord glyph, int x, int y) { return imagePixels(glyph)[y * recordWidth(glyph) + x] != 0; }

// One font under test: its glyph table, the number of glyphs in it, and the function giving the
// sizes allowed for a character code.
struct BuiltFont {
  const char* name;
  const Glyph* glyphs;
  int count;
  GlyphSizeRule (*rule)(int code);
};

const BuiltFont builtFonts[] = {
    {"small font", smallFont, smallFontGlyphs, smallFontSizeRule},
    {"large font", largeFont, largeFontGlyphs, largeFontSizeRule},
};

// The cast makes the message show the character beside its number, as in "small font code 65 'A'".
std::string describe(const BuiltFont& font, int code) {
  return std::string(font.name) + " code " + std::to_string(code) + " '" + static_cast<char>(code) + "'";
}

TEST(BuiltFonts, GlyphSizesFollowEachFontsRules) {
  for (const BuiltFont& font : builtFonts) {
    for (int i = 0; i < font.count; ++i) {
      // Both tables start at the space, so glyph i draws code 32 + i: glyph 33 is 'A', code 65.
      const int code = 32 + i;
      // The small font's rules have equal minimum and maximum, so they demand one exact size. The
      // large font mostly allows a width of 4 to 17. A code in none of the small font's groups
      // gets all zeros, which fails a glyph of any real size.
      const GlyphSizeRule rule = font.rule(code);
      const int width = recordWidth(font.glyphs[i]);
      const int height = recordHeight(font.glyphs[i]);
      EXPECT_TRUE(width >= rule.minWidth && width <= rule.maxWidth)
          << describe(font, code) << " is " << width << " wide";
      EXPECT_TRUE(height >= rule.minHeight && height <= rule.maxHeight)
          << describe(font, code) << " is " << height << " high";
    }
  }
}

// Scans one column downwards and stops at the first ink. A glyph with no rows gives false.
bool columnHasInk(ImageRecord glyph, int x) {
  for (int y = 0; y < recordHeight(glyph); ++y) {
    if (isInk(glyph, x, y)) return true;
  }
  return false;
}

bool rowHasInk(ImageRecord glyph, int y) {
  for (int x = 0; x < recordWidth(glyph); ++x) {
    if (isInk(glyph, x, y)) return true;
  }
  return false;
}

// Together these checks fix where the ink sits in its record: flush left, with one empty column at
// the right, and no empty rows below. Empty rows above the ink are allowed.
TEST(BuiltFonts, InkStartsInTheFirstColumnStopsShortOfTheLastAndReachesTheLastRow) {
  for (const BuiltFont& font : builtFonts) {
    // The size rules hold the blank to a single row in both fonts, 4 by 1 and 10 by 1, so row 0 is
    // the whole glyph.
    EXPECT_FALSE(rowHasInk(font.glyphs[0], 0)) << "the " << font.name << " blank has ink";
    // Starts at 1 because the blank at 0 could never meet the ink checks.
    for (int i = 1; i < font.count; ++i) {
      const Glyph glyph = font.glyphs[i];
      const int code = 32 + i;
      EXPECT_TRUE(columnHasInk(glyph, 0)) << describe(font, code) << ": first column empty";
      EXPECT_FALSE(columnHasInk(glyph, recordWidth(glyph) - 1))
          << describe(font, code) << ": last column inked";
      EXPECT_TRUE(rowHasInk(glyph, recordHeight(glyph) - 1)) << describe(font, code) << ": last row empty";
    }
  }
}

// A set of images that share one list of permitted palette indices. A lone image such as the
// cursor is passed by its address with a count of 1.
struct BuiltSprites {
  const char* name;
  const ImageRecord* images;
  int count;
  std::vector<std::pair<int, int>> allowed;  // index ranges
};

// Both ends of a range belong to it, so a single index is written as a pair of equals, such as
// {132, 132}. With the hero's list 127 passes and 128 does not. An empty list permits nothing.
bool isAllowed(int index, const std::vector<std::pair<int, int>>& allowed) {
  for (auto [first, last] : allowed) {
    if (index >= first && index <= last) return true;
  }
  return false;
}

TEST(BuiltSprites, UseOnlyTheirOwnPaletteIndices) {
  // Apart from 0, every range here starts at 120 or above, beyond the map base entries 0 to 119
  // that FixedEntriesHold requires to be black.
  const BuiltSprites sprites[] = {
      {"hero", heroImages, 8, {{0, 0}, {120, 127}, {132, 132}, {255, 255}}},
      {"townspeople", townspeopleImages, 16, {{0, 0}, {120, 125}, {128, 135}, {255, 255}}},
      {"cursor", &cursorImage, 1, {{0, 0}, {137, 142}, {254, 254}}},
      {"frame tiles", frameTiles, 9, {{0, 0}, {136, 136}, {143, 143}, {255, 255}}},
  };
  for (const BuiltSprites& sheet : sprites) {
    for (int k = 0; k < sheet.count; ++k) {
      const ImageRecord image = sheet.images[k];
      // The count comes from the image's own header, so this loop relies on the sizes that
      // HeadersHoldTheirSizes checks: 16 by 17 gives 272 pixels for a hero.
      const int pixels = recordWidth(image) * recordHeight(image);
      for (int p = 0; p < pixels; ++p) {
        // The first bad pixel ends the test, which keeps one wrong image from printing hundreds of
        // failures. The int conversion prints the index as a number and not as a character.
        ASSERT_TRUE(isAllowed(imagePixels(image)[p], sheet.allowed))
            << sheet.name << " " << k << " has index " << int{imagePixels(image)[p]} << " at pixel " << p;
      }
    }
  }
}

TEST(BuiltSprites, FrameInteriorIsAll136) {
  // The tile at index 4 is held to one index, while the general check above also lets frame tiles
  // use 0, 143 and 255. Index 136 is the dark blue {0, 0, 38} of the map base palette.
  const ImageRecord interior = frameTiles[4];
  for (int p = 0; p < recordWidth(interior) * recordHeight(interior); ++p) {
    ASSERT_EQ(imagePixels(interior)[p], 136) << "pixel " << p;
  }
}

TEST(BuiltImages, HeadersHoldTheirSizes) {
  struct Expected {
    std::string name;
    ImageRecord image;
    int width;
    int height;
  };
  std::vector<Expected> expected{
      {"cursor", cursorImage, 16, 13},
      {"team logo mask", teamLogoMask, 189, 34},
      {"credits picture", creditsPicture, 235, 93},
      {"credits texture", creditsTexture, 71, 73},
      {"story texture", storyTexture, 71, 71},
  };
  for (int k = 0; k < 8; ++k) expected.push_back({"hero " + std::to_string(k), heroImages[k], 16, 17});
  for (int k = 0; k < 16; ++k)
    expected.push_back({"townsperson " + std::to_string(k), townspeopleImages[k], 16, 17});
  for (int k = 0; k < 9; ++k) expected.push_back({"frame tile " + std::to_string(k), frameTiles[k], 4, 4});
  for (const Expected& e : expected) {
    // Comparing the full 16-bit value catches a wrong high byte: a logo mask with 1 there would
    // read 189 + 256 = 445.
    EXPECT_EQ(recordWidth(e.image), e.width) << e.name;
    EXPECT_EQ(recordHeight(e.image), e.height) << e.name;
  }
}

using Rgb = std::array<int, 3>;

// Entries are three consecutive bytes, red, green and blue, so entry 136 starts at byte 408.
Rgb entryOf(const Palette& palette, int entry) {
  return {palette[entry * 3], palette[entry * 3 + 1], palette[entry * 3 + 2]};
}

TEST(BuiltPalettes, FixedEntriesHold) {
  // The parentheses round the Rgb value keep the commas in its braces from splitting the macro's
  // arguments.
  for (int e = 0; e <= 119; ++e)
    EXPECT_EQ(entryOf(mapBasePalette, e), (Rgb{0, 0, 0})) << "map base entry " << e;
  // The frame tiles draw with 136, 143 and 255, and the cursor with 254, so a change to these
  // entries would recolour them.
  const std::pair<int, Rgb> mapBaseFixed[] = {
      {136, {0, 0, 38}}, {143, {28, 32, 32}}, {254, {0, 0, 0}}, {255, {63, 63, 63}}};
  for (const auto& [entry, colour] : mapBaseFixed)
    EXPECT_EQ(entryOf(mapBasePalette, entry), colour) << "map base entry " << entry;

  // Samples along the ramp: red climbs first and is full by 175, green joins between 96 and 128,
  // and blue rises only after 175, ending in white.
  const std::pair<int, Rgb> fireTelling[] = {
      {0, {0, 0, 0}},     {32, {13, 0, 0}},   {64, {27, 0, 0}},    {96, {41, 0, 0}},    {128, {50, 19, 0}},
      {160, {59, 46, 0}}, {175, {63, 61, 0}}, {200, {63, 61, 19}}, {240, {63, 62, 50}}, {255, {63, 63, 63}}};
  for (const auto& [entry, colour] : fireTelling)
    EXPECT_EQ(entryOf(firePalette, entry), colour) << "fire entry " << entry;
}

// Six bits per component is the range of the VGA colour registers, so 63 is full brightness and 64
// is already too large.
TEST(BuiltPalettes, EveryPaletteIsSixBitWithBlackFirst) {
  const std::pair<const char*, const Palette*> palettes[] = {
      {"startup", &startupPalette}, {"map base", &mapBasePalette}, {"map 1", &mapPalettes[0]},
      {"map 2", &mapPalettes[1]},   {"map 3", &mapPalettes[2]},    {"fire", &firePalette},
      {"title", &titlePalette},     {"credits", &creditsPalette},  {"story", &storyPalette},
  };
  for (const auto& [name, palette] : palettes) {
    EXPECT_EQ(entryOf(*palette, 0), (Rgb{0, 0, 0})) << name;
    for (int i = 0; i < paletteBytes; ++i) ASSERT_LT((*palette)[i], 64) << name << " byte " << i;
  }
}

TEST(BuiltTitlePanel, DecodesToSeventyRowsOf254Pixels) {
  // The decoder gives no value when a run overshoots, the data ends early or bytes remain, so the
  // result must be asserted before its size is read. That size is the product of the two
  // constants, here 254 * 70 = 17780.
  const auto pixels = decodeRunLengthRows(titlePanel, titlePanelSize, titlePanelWidth, titlePanelRows);
  ASSERT_TRUE(pixels.has_value()) << "a run overshoots its row, or bytes are missing or left over";
  EXPECT_EQ(pixels->size(), std::size_t{254} * 70);
}

}  // namespace
}  // namespace velmora::testing
