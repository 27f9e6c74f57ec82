// A complete, valid art folder built in memory, for tests to break one thing
// at a time and write out for the asset compiler.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "assetc/indexed_image.h"
#include "font_size_table.h"

namespace velmora::testing {

using Rgb6 = std::array<int, 3>;

struct FixturePng {
  assetc::IndexedImage image;
  bool writeAsRgb = false;
};

struct FixturePalette {
  std::vector<Rgb6> entries;                 // written as 8-bit, the way GIMP shows them
  std::map<int, std::string> replacedLines;  // line number -> text written there instead
};

struct FontSheet {
  const char* png;
  const char* metrics;
  int firstCode;
  int glyphCount;
  int cellWidth;
  int cellHeight;
  GlyphSizeRule (*sizeRule)(int code);
};

inline constexpr FontSheet smallFontSheet{"fonts/smallFont.png", "fonts/smallFont.metrics", 32, 96, 8, 8,
                                          smallFontSizeRule};
inline constexpr FontSheet largeFontSheet{"fonts/largeFont.png", "fonts/largeFont.metrics", 32, 91, 18, 16,
                                          largeFontSizeRule};
constexpr int fontCellsPerRow = 16;
constexpr std::uint8_t glyphInk = 15;
constexpr int firstPaletteEntryLine = 5;  // after "GIMP Palette", Name, Columns and a comment

struct ArtTree {
  std::map<std::string, FixturePng> pngs;
  std::map<std::string, FixturePalette> palettes;
  std::map<std::string, std::vector<std::string>> metrics;  // lines of each .metrics file

  assetc::IndexedImage& image(const std::string& file) { return pngs.at(file).image; }
  const assetc::IndexedImage& image(const std::string& file) const { return pngs.at(file).image; }
  std::uint8_t& pixel(const std::string& file, int x, int y);
  std::uint8_t& glyphPixel(const FontSheet& font, int code, int x, int y);
  Rgb6& paletteEntry(const std::string& file, int entry) { return palettes.at(file).entries.at(entry); }
};

// Line numbers as the tool reports them.
int metricsLineOf(const FontSheet& font, int code);

// The size the valid tree gives a glyph.
struct FixtureGlyphSize {
  int width;
  int height;
};
FixtureGlyphSize fixtureGlyphSize(const FontSheet& font, int code);

// The top-left corner of a glyph's cell in its sheet.
int glyphCellX(const FontSheet& font, int code);
int glyphCellY(const FontSheet& font, int code);

ArtTree validArtTree();
void writeArtTree(const ArtTree& tree, const std::filesystem::path& artDir);

}  // namespace velmora::testing
