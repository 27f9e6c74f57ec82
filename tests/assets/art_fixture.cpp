/*
 * Builds a complete set of art sources in memory and writes it out as PNG, GIMP palette and
 * metrics text files. validArtTree fills an ArtTree with synthetic pictures and colours computed
 * from position and seed, so that expected results need no stored files. A test can alter the tree
 * through its accessors before writeArtTree turns it into a folder, which leaves the tree itself
 * unchanged. Glyph positions and sizes come from small functions that both the builder and the
 * tests call, which keeps drawn art and expectations in step.
 */
#include "art_fixture.h"

#include <fstream>
#include <stdexcept>
#include <utility>

#include "platform/dac_to_rgb.h"
#include "support/png_writer.h"

namespace velmora::testing {
namespace {

using assetc::IndexedImage;
using IndexList = std::vector<int>;

constexpr int firstMetricsLine = 2;  // after the heading comment

IndexedImage blankImage(int width, int height, std::uint8_t fill = 0) {
  return IndexedImage{width, height,
                      std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height, fill)};
}

IndexList indicesOf(std::initializer_list<std::pair<int, int>> ranges) {
  IndexList indices;
  for (auto [first, last] : ranges) {
    for (int index = first; index <= last; ++index) indices.push_back(index);
  }
  return indices;
}

// Glyphs are an upright stroke in the first column and a foot along the last
// row, stopping short of the last column: the least ink that obeys the rules.
void drawGlyph(IndexedImage& sheet, const FontSheet& font, int code, int width, int height) {
  // A 6 x 7 glyph gets its stroke at x = 0, y = 0..6 and its foot at x = 0..4, y = 6, which leaves
  // column 5 empty.
  const int left = glyphCellX(font, code);
  const int top = glyphCellY(font, code);
  for (int y = 0; y < height; ++y) sheet.pixels[(top + y) * sheet.width + left] = glyphInk;
  for (int x = 0; x < width - 1; ++x) sheet.pixels[(top + height - 1) * sheet.width + left + x] = glyphInk;
}

// Fixed sizes where the rule fixes them; otherwise spread over the allowed
// range so the extremes get exercised.
int pickInRange(int low, int high, int code) { return low + code % (high - low + 1); }

void addFont(ArtTree& tree, const FontSheet& font) {
  // Rounds up so that a part-filled last row still gets cells: 91 glyphs need (91 + 15) / 16 = 6
  // rows.
  const int rows = (font.glyphCount + fontCellsPerRow - 1) / fontCellsPerRow;
  IndexedImage sheet = blankImage(font.cellWidth * fontCellsPerRow, font.cellHeight * rows);
  std::vector<std::string> lines{"# code width height"};
  for (int code = font.firstCode; code < font.firstCode + font.glyphCount; ++code) {
    const auto [width, height] = fixtureGlyphSize(font, code);
    // The blank stays without ink, yet its size is still listed below; leaving its line out would
    // move the later glyphs off the lines metricsLineOf gives.
    if (code != ' ') drawGlyph(sheet, font, code, width, height);
    lines.push_back(std::to_string(code) + " " + std::to_string(width) + " " + std::to_string(height));
  }
  tree.pngs[font.png] = {std::move(sheet)};
  tree.metrics[font.metrics] = std::move(lines);
}

// Frames side by side, each a different arrangement of the allowed indices so
// that a frame cut from the wrong place does not match.
IndexedImage spriteSheet(int frameWidth, int height, int frames, const IndexList& allowed) {
  IndexedImage sheet = blankImage(frameWidth * frames, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < sheet.width; ++x) {
      const int frame = x / frameWidth;
      // The factor 7 shifts the pattern from frame to frame. The hero list has 11 indices and the
      // townspeople list 16, neither sharing a factor with 7, so no two frames of either sheet
      // start at the same list position. Hero frame 0 starts with allowed[0] = 0, frame 1 with
      // allowed[7] = 126.
      sheet.pixels[y * sheet.width + x] =
          static_cast<std::uint8_t>(allowed[(frame * 7 + x % frameWidth + 3 * y) % allowed.size()]);
    }
  }
  return sheet;
}

void addSprites(ArtTree& tree) {
  tree.pngs["sprites/hero.png"] = {
      spriteSheet(16, 17, 8, indicesOf({{0, 0}, {120, 127}, {132, 132}, {255, 255}}))};
  tree.pngs["sprites/townspeople.png"] = {
      spriteSheet(16, 17, 16, indicesOf({{0, 0}, {120, 125}, {128, 135}, {255, 255}}))};
  tree.pngs["sprites/cursor.png"] = {spriteSheet(16, 13, 1, indicesOf({{0, 0}, {137, 142}, {254, 254}}))};
  IndexedImage tiles = spriteSheet(4, 4, 9, {0, 136, 143, 255});
  for (int y = 0; y < 4; ++y) {
    for (int x = 16; x < 20; ++x) tiles.pixels[y * tiles.width + x] = 136;  // tile 4, the interior
  }
  tree.pngs["sprites/frameTiles.png"] = {std::move(tiles)};
}

IndexedImage patterned(int width, int height, int seed) {
  IndexedImage image = blankImage(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x)
      image.pixels[y * width + x] = static_cast<std::uint8_t>(x * 3 + y * 5 + seed);
  }
  return image;
}

// Rows of every shape the run-length form has to handle.
IndexedImage titlePanelImage() {
  IndexedImage panel = patterned(254, 70, 1);
  for (int y = 0; y < panel.height; ++y) {
    for (int x = 0; x < panel.width; ++x) {
      std::uint8_t& pixel = panel.pixels[y * panel.width + x];
      // The pattern wraps at 256 and can give 0 by itself, as at x = 85, y = 0. Raising that to 1
      // leaves the rule below to decide alone what is transparent.
      if (pixel == 0) pixel = 1;
      // Rows cycle by y % 5: 0 is all opaque, 1 all transparent, 2 has its first 10 pixels
      // transparent, 3 its last 7 (247..253). Remainder 4 alternates, beginning opaque when y ends
      // in 4 and transparent when it ends in 9.
      const bool transparent = (y % 5 == 1) || (y % 5 == 2 && x < 10) || (y % 5 == 3 && x >= 247) ||
                               (y % 10 == 4 && x % 2 == 1) || (y % 10 == 9 && x % 2 == 0);
      if (transparent) pixel = 0;
    }
  }
  return panel;
}

void addTitleArt(ArtTree& tree) {
  tree.pngs["title/teamLogoMask.png"] = {patterned(189, 34, 2)};
  tree.pngs["title/creditsPicture.png"] = {patterned(235, 93, 3)};
  tree.pngs["title/creditsTexture.png"] = {patterned(71, 73, 4)};
  tree.pngs["title/storyTexture.png"] = {patterned(71, 71, 5)};
  tree.pngs["title/titlePanel.png"] = {titlePanelImage()};
}

// Different for every seed, black at entry 0.
std::vector<Rgb6> plainPalette(int seed) {
  std::vector<Rgb6> entries(256);
  for (int e = 1; e < 256; ++e) entries[e] = {(e * seed) % 64, (e * 3 + seed) % 64, (e * 7 + 2 * seed) % 64};
  return entries;
}

std::vector<Rgb6> mapBasePalette() {
  std::vector<Rgb6> entries = plainPalette(11);
  // Has to follow the pattern, which would otherwise leave colours in entries 0..119, where only
  // black is allowed.
  for (int e = 0; e <= 119; ++e) entries[e] = {0, 0, 0};
  entries[136] = {0, 0, 38};
  entries[143] = {28, 32, 32};
  entries[254] = {0, 0, 0};
  entries[255] = {63, 63, 63};
  return entries;
}

// One component of the fire ramp, straight lines between the points it must pass.
void rampComponent(std::vector<Rgb6>& entries, int component,
                   std::initializer_list<std::pair<int, int>> points) {
  const std::vector<std::pair<int, int>> knots(points);
  for (std::size_t k = 1; k < knots.size(); ++k) {
    const auto [fromEntry, fromValue] = knots[k - 1];
    const auto [toEntry, toValue] = knots[k];
    // Both ends are written, so a shared knot is set twice to the same value. Two knots on one
    // entry would divide by zero. The division drops the fraction: green at entry 130 is 19 + 27 *
    // 2 / 32 = 20.
    for (int e = fromEntry; e <= toEntry; ++e) {
      entries[e][component] = fromValue + (toValue - fromValue) * (e - fromEntry) / (toEntry - fromEntry);
    }
  }
}

std::vector<Rgb6> firePalette() {
  std::vector<Rgb6> entries(256);
  rampComponent(entries, 0,
                {{0, 0}, {2, 0}, {32, 13}, {64, 27}, {96, 41}, {128, 50}, {160, 59}, {175, 63}, {255, 63}});
  rampComponent(entries, 1,
                {{0, 0},
                 {97, 0},
                 {98, 1},
                 {128, 19},
                 {160, 46},
                 {175, 61},
                 {200, 61},
                 {210, 62},
                 {250, 62},
                 {251, 63},
                 {255, 63}});
  rampComponent(entries, 2, {{0, 0}, {176, 0}, {177, 1}, {200, 19}, {240, 50}, {255, 63}});
  return entries;
}

void addPalettes(ArtTree& tree) {
  tree.palettes["palettes/startup.gpl"] = {plainPalette(1), {}};
  tree.palettes["palettes/mapBase.gpl"] = {mapBasePalette(), {}};
  tree.palettes["palettes/map1.gpl"] = {plainPalette(2), {}};
  tree.palettes["palettes/map2.gpl"] = {plainPalette(3), {}};
  tree.palettes["palettes/map3.gpl"] = {plainPalette(4), {}};
  tree.palettes["palettes/fire.gpl"] = {firePalette(), {}};
  tree.palettes["palettes/title.gpl"] = {plainPalette(5), {}};
  tree.palettes["palettes/credits.gpl"] = {plainPalette(6), {}};
  tree.palettes["palettes/story.gpl"] = {plainPalette(7), {}};
}

int eightBit(int sixBit) { return dacTo8Bit(static_cast<std::uint8_t>(sixBit)); }

std::string gimpPaletteText(const std::string& name, const FixturePalette& palette) {
  std::vector<std::string> lines{"GIMP Palette", "Name: " + name, "Columns: 16", "#"};
  for (std::size_t e = 0; e < palette.entries.size(); ++e) {
    const Rgb6& c = palette.entries[e];
    lines.push_back(std::to_string(eightBit(c[0])) + " " + std::to_string(eightBit(c[1])) + " " +
                    std::to_string(eightBit(c[2])) + "\tIndex " + std::to_string(e));
  }
  for (const auto& [line, text] : palette.replacedLines) lines.at(line - 1) = text;
  std::string out;
  for (const std::string& line : lines) out += line + "\n";
  return out;
}

void writeText(const std::filesystem::path& file, const std::string& text) {
  // Binary mode keeps the bytes as built, which matters for tests that plant a NUL byte or a
  // byte-order mark.
  std::ofstream out(file, std::ios::binary);
  out << text;
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace

std::uint8_t& ArtTree::pixel(const std::string& file, int x, int y) {
  IndexedImage& picture = image(file);
  // at() checks the position in the whole buffer, not the column, so callers must keep x below the
  // width; x = width would be the first pixel of the next row.
  return picture.pixels.at(static_cast<std::size_t>(y) * picture.width + x);
}

std::uint8_t& ArtTree::glyphPixel(const FontSheet& font, int code, int x, int y) {
  return pixel(font.png, glyphCellX(font, code) + x, glyphCellY(font, code) + y);
}

FixtureGlyphSize fixtureGlyphSize(const FontSheet& font, int code) {
  // Depends only on the rule and the code, so a test that asks again gets the size that was drawn.
  // A range of 4 to 17 for code 37 gives 4 + 37 % 14 = 13.
  const GlyphSizeRule rule = font.sizeRule(code);
  return {pickInRange(rule.minWidth, rule.maxWidth, code), pickInRange(rule.minHeight, rule.maxHeight, code)};
}

int metricsLineOf(const FontSheet& font, int code) { return code - font.firstCode + firstMetricsLine; }
// Evaluated left to right: code 65 in the small font is glyph 33, column 33 % 16 = 1, so x = 8.
int glyphCellX(const FontSheet& font, int code) {
  return (code - font.firstCode) % fontCellsPerRow * font.cellWidth;
}
// The division drops the column before the multiplication: glyph 33 is in row 2, so y = 16.
int glyphCellY(const FontSheet& font, int code) {
  return (code - font.firstCode) / fontCellsPerRow * font.cellHeight;
}

ArtTree validArtTree() {
  ArtTree tree;
  addFont(tree, smallFontSheet);
  addFont(tree, largeFontSheet);
  addSprites(tree);
  addTitleArt(tree);
  addPalettes(tree);
  return tree;
}

// Creating the subfolders also creates artDir if needed. A file erased from its map is simply not
// written, which is how a test makes a source go missing.
void writeArtTree(const ArtTree& tree, const std::filesystem::path& artDir) {
  for (const char* folder : {"fonts", "palettes", "sprites", "title"})
    std::filesystem::create_directories(artDir / folder);
  for (const auto& [file, png] : tree.pngs) {
    if (png.writeAsRgb) {
      writeRgbPng(artDir / file, png.image);
    } else {
      writeIndexedPng(artDir / file, png.image);
    }
  }
  for (const auto& [file, palette] : tree.palettes) {
    writeText(artDir / file, gimpPaletteText(std::filesystem::path(file).stem().string(), palette));
  }
  for (const auto& [file, lines] : tree.metrics) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    writeText(artDir / file, text);
  }
}

}  // namespace velmora::testing
