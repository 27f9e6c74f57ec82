// The asset compiler: what it reads, how it encodes, and that it refuses each
// kind of broken source with one line naming the file and the fault.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "art_fixture.h"
#include "assetc/asset_error.h"
#include "assetc/asset_loader.h"
#include "assetc/gpl_reader.h"
#include "assetc/png_reader.h"
#include "assetc/run_length.h"
#include "assetc/source_text.h"
#include "platform/dac_to_rgb.h"
#include "run_length_decoder.h"
#include "support/png_writer.h"
#include "support/temporary_folder.h"
#include "support/tool_run.h"

namespace velmora::testing {
namespace {

using assetc::AssetError;
using assetc::IndexedImage;

// --- Palettes -----------------------------------------------------------------

TEST(PaletteConversion, EverySixBitValueSurvivesTheTripThroughEightBits) {
  // The loop covers the whole 6-bit range, 0 to 63. EXPECT_EQ lets it run on after a mismatch, so
  // one run lists each value that fails.
  for (int sixBit = 0; sixBit < 64; ++sixBit) {
    const int shown = dacTo8Bit(static_cast<std::uint8_t>(sixBit));  // what the display makes of it
    EXPECT_EQ(assetc::toSixBit(shown), sixBit) << "8-bit " << shown;
  }
}

// Checks that line endings, blank lines and names do not shift the entry count. A name line or
// comment taken for a colour, or a skipped colour, would move the values checked at the end.
TEST(GimpPalette, ReadsColoursPastNameColumnsCommentsAndCarriageReturns) {
  std::string text = "GIMP Palette\r\nName: test\r\nColumns: 16\r\n# made by hand\r\n\r\n";
  // Leading padding spaces and a tab before the name are both used here, so the numbers have to be
  // split on more than single spaces.
  text += "  0   0   0\tBlack\r\n";
  text += "255 128 4\r\n";  // no name
  // Two colours are already written, so this starts at 2 and brings the total to the 256 a palette
  // must have.
  for (int e = 2; e < 256; ++e) text += "4 8 12 Grey " + std::to_string(e) + "\r\n";
  const assetc::Palette palette = assetc::parseGimpPalette(text, "test.gpl");
  // The palette is flat, three components per entry, so entry e starts at e * 3. Indices 3 to 5
  // are entry 1, where 255 128 4 becomes 63 32 1. The last check is the blue of entry 255, where
  // 12 becomes 3.
  EXPECT_EQ(palette[0], 0);
  EXPECT_EQ(palette[3], 63);
  EXPECT_EQ(palette[4], 32);
  EXPECT_EQ(palette[5], 1);
  EXPECT_EQ(palette[255 * 3 + 2], 3);
}

// --- The title panel's run-length form ----------------------------------------

IndexedImage rowImage(const std::vector<std::uint8_t>& row) { return {static_cast<int>(row.size()), 1, row}; }

// A row is written as counts that alternate between opaque and transparent, opaque first. An
// opaque count is followed by its pixels; a transparent count stands alone, since those pixels are
// all 0. A row that starts transparent therefore opens with an opaque count of 0.
struct EncodingCase {
  const char* shape;
  std::vector<std::uint8_t> row;
  std::vector<std::uint8_t> encoded;
};

// Pins the exact bytes, where the round-trip test below would also pass if encoder and decoder
// agreed on some other layout.
TEST(RunLength, EncodesEachRowShapeExactly) {
  // To read one case: 0 0 7 8 9 gives 0 opaque, 2 transparent, then 3 opaque followed by 7 8 9.
  // The counts add up to the width of 5, and no end marker follows. An opaque row has no trailing
  // zero count either.
  const EncodingCase cases[] = {
      {"all opaque", {1, 2, 3, 4, 5}, {5, 1, 2, 3, 4, 5}},
      {"all transparent", {0, 0, 0, 0, 0}, {0, 5}},
      {"starts transparent", {0, 0, 7, 8, 9}, {0, 2, 3, 7, 8, 9}},
      {"ends transparent", {7, 8, 0, 0, 0}, {2, 7, 8, 3}},
      {"alternating", {0, 7, 0, 8, 0}, {0, 1, 1, 7, 1, 1, 8, 1}},
  };
  // Each row is wrapped as an image one pixel high, so the expected bytes describe a single row.
  for (const EncodingCase& c : cases) {
    EXPECT_EQ(assetc::encodeRunLengthRows(rowImage(c.row)), c.encoded) << c.shape;
  }
}

// Builds a row from a rule that says which columns are transparent. Opaque pixels get 1 + x % 255,
// which stays within 1 to 255. Without the 1, column 0 would hold index 0 and count as transparent
// whatever the rule said.
std::vector<std::uint8_t> panelRow(int width, const std::function<bool(int)>& transparentAt) {
  std::vector<std::uint8_t> row(width);
  for (int x = 0; x < width; ++x) row[x] = transparentAt(x) ? 0 : static_cast<std::uint8_t>(1 + x % 255);
  return row;
}

TEST(RunLength, DecodingTheEncodedPanelGivesItBack) {
  // This is the title panel's real width. A run across the whole row is 254 long, which still fits
  // in a one-byte count.
  constexpr int width = 254;
  const std::function<bool(int)> shapes[] = {
      [](int) { return false; },                 // all opaque
      [](int) { return true; },                  // all transparent
      [](int x) { return x < 30; },              // starts transparent
      [](int x) { return x >= 200; },            // ends transparent
      [](int x) { return x % 2 == 1; },          // alternating, opaque first
      [](int x) { return x % 2 == 0; },          // alternating, transparent first
      [](int x) { return x == 0 || x == 253; },  // one transparent pixel at each end
  };
  // Starts with no rows and grows by one per shape, so the height must rise with each insert to
  // keep the pixel count equal to width times height. With all shapes in one image, the decoder
  // must also find where one row's runs end and the next begin.
  IndexedImage panel{width, 0, {}};
  for (const auto& shape : shapes) {
    const std::vector<std::uint8_t> row = panelRow(width, shape);
    panel.pixels.insert(panel.pixels.end(), row.begin(), row.end());
    ++panel.height;
  }
  const std::vector<std::uint8_t> encoded = assetc::encodeRunLengthRows(panel);
  // Decoding uses the function from run_length_decoder.h, not a copy written for the test. It
  // needs the width and height passed in, because the encoded bytes hold neither.
  const auto decoded = decodeRunLengthRows(encoded.data(), encoded.size(), width, panel.height);
  // The result is optional, so this must be an ASSERT: the next line dereferences it.
  ASSERT_TRUE(decoded.has_value()) << "the encoding does not decode cleanly";
  EXPECT_EQ(*decoded, panel.pixels);
}

// --- Reading PNGs --------------------------------------------------------------

TEST(PngReader, UnpacksEveryIndexedBitDepthToOneIndexPerPixel) {
  struct DepthCase {
    int bitDepth;
    bool interlaced;
  };
  const DepthCase cases[] = {{1, false}, {2, false}, {4, false}, {8, false}, {4, true}, {8, true}};
  TemporaryFolder dir("velmora-assetc");
  for (const DepthCase& c : cases) {
    // At 4 bits, 13 pixels take six and a half bytes; at 1 bit, one byte and five bits. A reader
    // that ignored the padding would start the second row at the wrong place.
    IndexedImage image{13, 7, {}};  // odd width: rows end mid-byte below 8 bits
    for (int i = 0; i < image.width * image.height; ++i) {
      // The modulus keeps each index within the bit depth. Adding the row number i / 13 shifts the
      // pattern from row to row: at 4 bits the first row starts with 0 and the second with (65 +
      // 1) % 16 = 2, so a mix-up of rows shows.
      image.pixels.push_back(static_cast<std::uint8_t>((i * 5 + i / 13) % (1 << c.bitDepth)));
    }
    // The "i" keeps the interlaced 4-bit and 8-bit files apart from the plain ones, as all cases
    // share one folder.
    const auto file =
        dir.path() / ("depth" + std::to_string(c.bitDepth) + (c.interlaced ? "i" : "") + ".png");
    writeIndexedPng(file, image, c.bitDepth, c.interlaced);
    EXPECT_EQ(assetc::readIndexedPng(file), image)
        << c.bitDepth << "-bit" << (c.interlaced ? ", interlaced" : "");
  }
}

// --- Refusing broken sources ---------------------------------------------------

const ArtTree& validTree() {
  // Built on the first call and then shared by the tests in this program. It is handed out as
  // const, so a test that wants to break something must take a copy first.
  static const ArtTree tree = validArtTree();
  return tree;
}

std::string& metricsLine(ArtTree& tree, const FontSheet& font, int code) {
  return tree.metrics.at(font.metrics).at(metricsLineOf(font, code) - 1);
}

// Clears the full height of the cell, not just the glyph's box. The column x counts from the
// cell's left edge.
void clearGlyphColumn(ArtTree& tree, const FontSheet& font, int code, int x) {
  for (int y = 0; y < font.cellHeight; ++y) tree.glyphPixel(font, code, x, y) = 0;
}

// The row counterpart of clearGlyphColumn, running across the full cell width. For large 'A', row
// 13 is the last row of its box, and clearing it leaves the box height in the metrics unmatched by
// ink.
void clearGlyphRow(ArtTree& tree, const FontSheet& font, int code, int y) {
  for (int x = 0; x < font.cellWidth; ++x) tree.glyphPixel(font, code, x, y) = 0;
}

// One way to spoil a valid tree and the complaint it must cause. The test compares fault as a
// whole, so a change to a message's wording or numbers must be made here too.
struct RefusalCase {
  const char* name;
  std::function<void(ArtTree&)> breakTree;
  const char* file;  // relative to the art folder
  std::string fault;
};

// These names serve both as keys into the tree's maps and as the file expected in the error.
const char* const smallMetrics = "fonts/smallFont.metrics";
const char* const largeMetrics = "fonts/largeFont.metrics";
const char* const fire = "palettes/fire.gpl";
const char* const mapBase = "palettes/mapBase.gpl";

const RefusalCase refusalCases[] = {
    // Font metrics
    {"SmallGlyphWidthOffTheTable", [](ArtTree& t) { metricsLine(t, smallFontSheet, 'A') = "65 7 7"; },
     smallMetrics, "line 35: glyph 'A' (code 65) is 7 pixels wide; it must be 6"},
    {"SmallGlyphHeightOffTheTable", [](ArtTree& t) { metricsLine(t, smallFontSheet, 'g') = "103 6 7"; },
     smallMetrics, "line 73: glyph 'g' (code 103) is 7 pixels high; it must be 8"},
    {"LargeINotFiveWide", [](ArtTree& t) { metricsLine(t, largeFontSheet, 'i') = "105 6 14"; }, largeMetrics,
     "line 75: glyph 'i' (code 105) is 6 pixels wide; it must be 5"},
    {"LargeGlyphTooNarrow", [](ArtTree& t) { metricsLine(t, largeFontSheet, '%') = "37 3 6"; }, largeMetrics,
     "line 7: glyph '%' (code 37) is 3 pixels wide; it must be 4 to 17"},
    {"LargeDescenderNotSixteenHigh", [](ArtTree& t) { metricsLine(t, largeFontSheet, 'y') = "121 10 14"; },
     largeMetrics, "line 91: glyph 'y' (code 121) is 14 pixels high; it must be 16"},
    {"LargeBlankNotTenByOne", [](ArtTree& t) { metricsLine(t, largeFontSheet, ' ') = "32 10 2"; },
     largeMetrics, "line 2: the blank glyph (code 32) is 2 pixels high; it must be 1"},
    {"MetricsLineMalformed", [](ArtTree& t) { metricsLine(t, smallFontSheet, 'A') = "65 six 7"; },
     smallMetrics, "line 35: expected 'CODE WIDTH HEIGHT', found '65 six 7'"},
    {"MetricsCodeMissing", [](ArtTree& t) { metricsLine(t, smallFontSheet, 'B') = "# B left out"; },
     smallMetrics, "code 66 is missing"},
    {"MetricsCodeTwice", [](ArtTree& t) { t.metrics.at(smallMetrics).push_back("65 6 7"); }, smallMetrics,
     "line 98: code 65 is listed again (first on line 35)"},
    {"MetricsCodeOutsideTheFont", [](ArtTree& t) { t.metrics.at(largeMetrics).push_back("123 5 5"); },
     largeMetrics, "line 93: code 123 is not in this font (32..122)"},
    // Font ink
    {"GlyphDrawnWiderThanItsBox", [](ArtTree& t) { t.glyphPixel(smallFontSheet, 'A', 6, 3) = glyphInk; },
     smallFontSheet.png, "glyph 'A' (code 65) has ink at (6,3), outside its 6 x 7 box"},
    {"GlyphInkInLastColumn", [](ArtTree& t) { t.glyphPixel(largeFontSheet, 'i', 4, 3) = glyphInk; },
     largeFontSheet.png, "glyph 'i' (code 105) has ink in its last column (x = 4)"},
    {"GlyphWithoutFirstColumnInk", [](ArtTree& t) { clearGlyphColumn(t, smallFontSheet, 'b', 0); },
     smallFontSheet.png, "glyph 'b' (code 98) has no ink in its first column"},
    {"GlyphWithoutLastRowInk", [](ArtTree& t) { clearGlyphRow(t, largeFontSheet, 'A', 13); },
     largeFontSheet.png, "glyph 'A' (code 65) has no ink in its last row (y = 13)"},
    {"BlankWithInk", [](ArtTree& t) { t.glyphPixel(largeFontSheet, ' ', 3, 0) = glyphInk; },
     largeFontSheet.png, "the blank glyph (code 32) must have no ink; it has ink at (3,0)"},
    // Sprites
    {"HeroIndexOutsideItsRange", [](ArtTree& t) { t.pixel("sprites/hero.png", 3 * 16 + 5, 2) = 7; },
     "sprites/hero.png", "frame 3 has index 7 at (5,2); allowed indices are 0, 120..127, 132, 255"},
    {"TownspersonIndexOutsideItsRange",
     [](ArtTree& t) { t.pixel("sprites/townspeople.png", 12 * 16, 16) = 126; }, "sprites/townspeople.png",
     "frame 12 has index 126 at (0,16); allowed indices are 0, 120..125, 128..135, 255"},
    {"CursorIndexOutsideItsRange", [](ArtTree& t) { t.pixel("sprites/cursor.png", 15, 12) = 255; },
     "sprites/cursor.png", "the cursor has index 255 at (15,12); allowed indices are 0, 137..142, 254"},
    {"FrameTileIndexOutsideItsRange",
     [](ArtTree& t) { t.pixel("sprites/frameTiles.png", 7 * 4 + 3, 3) = 137; }, "sprites/frameTiles.png",
     "frame tile 7 has index 137 at (3,3); allowed indices are 0, 136, 143, 255"},
    {"FrameInteriorNotAll136", [](ArtTree& t) { t.pixel("sprites/frameTiles.png", 4 * 4 + 1, 2) = 0; },
     "sprites/frameTiles.png", "frame tile 4 (interior) has index 0 at (1,2); it must be all 136"},
    // Palettes
    {"FireTellingEntryOff",
     [](ArtTree& t) {
       // Only green is off, by one. The next case shows entry 129 with green 19, so 20 here also
       // makes green fall afterwards; the fixed-value fault is the one that must be reported.
       t.paletteEntry(fire, 128) = {50, 20, 0};
     },
     fire, "entry 128 is 50 20 0; it must be 50 19 0"},
    {"FireComponentDecreasing", [](ArtTree& t) { t.paletteEntry(fire, 130)[1] = 18; }, fire,
     "entry 130: green 18 is below entry 129's 19"},
    {"FireGreenRisingTooEarly", [](ArtTree& t) { t.paletteEntry(fire, 50)[1] = 1; }, fire,
     "entry 50: green is 1; it must be 0 for entries 0..97"},
    {"MapBaseLowEntryNotBlack",
     [](ArtTree& t) {
       // Entry 119 is the last of the black range, so this also catches a check that stops one
       // entry early.
       t.paletteEntry(mapBase, 119) = {0, 1, 0};
     },
     mapBase, "entry 119 is 0 1 0; entries 0..119 must be black"},
    {"MapBaseFixedEntryOff",
     [](ArtTree& t) {
       // Blue alone is one step off, so the comparison has to cover all three components.
       t.paletteEntry(mapBase, 143) = {28, 32, 31};
     },
     mapBase, "entry 143 is 28 32 31; it must be 28 32 32"},
    {"FirstEntryNotBlack",
     [](ArtTree& t) {
       // Fixture entries hold 6-bit values, so blue 1 is the smallest possible step away from
       // black.
       t.paletteEntry("palettes/story.gpl", 0) = {0, 0, 1};
     },
     "palettes/story.gpl", "entry 0 is 0 0 1; it must be black (0 0 0)"},
    {"PaletteOneColourShort", [](ArtTree& t) { t.palettes.at("palettes/title.gpl").entries.pop_back(); },
     "palettes/title.gpl", "has 255 colours; it must have exactly 256"},
    {"PaletteOneColourOver",
     [](ArtTree& t) {
       t.palettes.at("palettes/map2.gpl").entries.push_back({1, 1, 1});
     },
     "palettes/map2.gpl", "line 261: a palette has only 256 colours; this is colour 257"},
    {"PaletteLineMalformed",
     [](ArtTree& t) {
       t.palettes.at("palettes/credits.gpl").replacedLines[firstPaletteEntryLine + 10] = "12 34";
     },
     "palettes/credits.gpl", "line 15: expected 'R G B [name]', found '12 34'"},
    {"PaletteValueOverEightBits",
     [](ArtTree& t) {
       // The line has three numbers and so passes the form check; only the range of the first is
       // wrong.
       t.palettes.at("palettes/map3.gpl").replacedLines[firstPaletteEntryLine + 10] = "300 0 0";
     },
     "palettes/map3.gpl", "line 15: 300 is not an 8-bit value"},
    {"PaletteWithoutHeader",
     [](ArtTree& t) { t.palettes.at("palettes/startup.gpl").replacedLines[1] = "GIMP"; },
     "palettes/startup.gpl", "is not a GIMP palette (the first line must be 'GIMP Palette')"},
    // Pictures as such
    {"PngNotIndexed", [](ArtTree& t) { t.pngs.at("sprites/hero.png").writeAsRgb = true; }, "sprites/hero.png",
     "is not an indexed-colour PNG (it is RGB)"},
    {"PictureWrongSize",
     [](ArtTree& t) {
       // The pixel vector holds 71 * 71 zeros to match the stated size. The picture is consistent
       // in itself and just two rows too short.
       t.image("title/creditsTexture.png") = IndexedImage{71, 71, std::vector<std::uint8_t>(71 * 71)};
     },
     "title/creditsTexture.png", "is 71 x 71; it must be 71 x 73"},
    {"SourceMissing", [](ArtTree& t) { t.pngs.erase("title/titlePanel.png"); }, "title/titlePanel.png",
     "no such file"},
    // Text that hides its fault
    {"PaletteStartsWithByteOrderMark",
     [](ArtTree& t) { t.palettes.at("palettes/title.gpl").replacedLines[1] = "\xEF\xBB\xBFGIMP Palette"; },
     "palettes/title.gpl", "line 1: a UTF-8 byte-order mark starts the file; save it without one"},
    {"MetricsWithANulByte",
     [](ArtTree& t) { metricsLine(t, smallFontSheet, 'A') = std::string("65 6\0 7", 7); }, smallMetrics,
     "line 35: a NUL byte (0x00), which no editor shows; remove it"},
    {"MetricsLineWithAControlByte", [](ArtTree& t) { metricsLine(t, smallFontSheet, 'A') = "65 6 7\x01"; },
     smallMetrics, "line 35: expected 'CODE WIDTH HEIGHT', found '65 6 7\\x01'"},
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.name; }

// The empty fixture turns each table row into a test of its own, so one wrong message does not
// hide the others.
class RefusedSource : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(RefusedSource, NamesTheFileAndTheFault) {
  const RefusalCase& c = GetParam();
  // A copy, because breakTree changes it and validTree is shared with the other tests.
  ArtTree tree = validTree();
  c.breakTree(tree);
  TemporaryFolder dir("velmora-assetc");
  writeArtTree(tree, dir.path());
  try {
    // Loading must throw. If it returns, FAIL records the failure and leaves the test; an
    // exception of another type is not caught here and also fails the test.
    assetc::loadAssets(dir.path());
    FAIL() << "the broken source was accepted";
  } catch (const AssetError& error) {
    // The expected name goes through sourceName, like the command-line test, so this does not
    // depend on how a path is spelled in messages.
    EXPECT_EQ(error.file(), assetc::sourceName(dir.path() / c.file));
    EXPECT_EQ(error.fault(), c.fault);
  }
}

// The case name becomes part of the test name, so it must be unique in the table and made of
// letters, digits or underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(EachRule, RefusedSource, ::testing::ValuesIn(refusalCases),
                         [](const ::testing::TestParamInfo<RefusalCase>& info) { return info.param.name; });

// --- Accepting a valid tree ----------------------------------------------------

TEST(LoadAssets, CutsGlyphsFramesAndTilesFromTheRightPlaces) {
  const ArtTree& tree = validTree();
  TemporaryFolder dir("velmora-assetc");
  writeArtTree(tree, dir.path());
  const assetc::AssetSet assets = assetc::loadAssets(dir.path());

  // The entries hold references into assets and the font sheets, so assets must outlive this
  // array. Codes 127 and 'z' are the last glyphs of their fonts, 32 + 95 and 32 + 90, where an
  // error in cell position would have added up.
  const struct {
    const std::vector<IndexedImage>& glyphs;
    const FontSheet& font;
    int code;
  } glyphCases[] = {{assets.smallFont, smallFontSheet, 'M'},
                    {assets.smallFont, smallFontSheet, 127},
                    {assets.largeFont, largeFontSheet, 'W'},
                    {assets.largeFont, largeFontSheet, 'z'}};
  // The sizes are asserted first because the loop indexes without a bounds check; code 127 reads
  // element 95.
  ASSERT_EQ(assets.smallFont.size(), 96u);
  ASSERT_EQ(assets.largeFont.size(), 91u);
  for (const auto& c : glyphCases) {
    const FixtureGlyphSize size = fixtureGlyphSize(c.font, c.code);
    // The crop takes the glyph's own width and height, so a loader that kept the whole cell would
    // fail here.
    const IndexedImage expected = assetc::cropImage(tree.image(c.font.png), glyphCellX(c.font, c.code),
                                                    glyphCellY(c.font, c.code), size.width, size.height);
    // Both fonts start at code 32, so the same subtraction serves for either.
    EXPECT_EQ(c.glyphs[c.code - 32], expected) << c.font.png << " code " << c.code;
  }
  // Each strip is checked at its last picture, since its position depends on the stride: hero
  // frame 7 starts at x = 7 * 16 = 112, and frame tile 8 at x = 8 * 4 = 32.
  ASSERT_EQ(assets.heroFrames.size(), 8u);
  EXPECT_EQ(assets.heroFrames[7], assetc::cropImage(tree.image("sprites/hero.png"), 7 * 16, 0, 16, 17));
  ASSERT_EQ(assets.townspeopleFrames.size(), 16u);
  EXPECT_EQ(assets.townspeopleFrames[15],
            assetc::cropImage(tree.image("sprites/townspeople.png"), 15 * 16, 0, 16, 17));
  ASSERT_EQ(assets.frameTiles.size(), 9u);
  EXPECT_EQ(assets.frameTiles[8], assetc::cropImage(tree.image("sprites/frameTiles.png"), 8 * 4, 0, 4, 4));
  EXPECT_EQ(assets.storyTexture, tree.image("title/storyTexture.png"));

  // The panel is held as runs rather than pixels, so it is decoded at 254 x 70 before it can be
  // compared with the source picture.
  const auto panel = decodeRunLengthRows(assets.titlePanelRuns.data(), assets.titlePanelRuns.size(), 254, 70);
  ASSERT_TRUE(panel.has_value());
  EXPECT_EQ(*panel, tree.image("title/titlePanel.png").pixels);
}

// Pairs each file with the field it should end up in. Two swapped palettes are noticed as long as
// their fixture entries differ.
TEST(LoadAssets, KeepsEachPaletteWithItsOwnName) {
  const ArtTree& tree = validTree();
  TemporaryFolder dir("velmora-assetc");
  writeArtTree(tree, dir.path());
  const assetc::AssetSet assets = assetc::loadAssets(dir.path());
  const std::pair<const char*, const assetc::Palette*> palettes[] = {
      {"palettes/startup.gpl", &assets.startupPalette}, {"palettes/mapBase.gpl", &assets.mapBasePalette},
      {"palettes/map1.gpl", &assets.mapPalettes[0]},    {"palettes/map2.gpl", &assets.mapPalettes[1]},
      {"palettes/map3.gpl", &assets.mapPalettes[2]},    {"palettes/fire.gpl", &assets.firePalette},
      {"palettes/title.gpl", &assets.titlePalette},     {"palettes/credits.gpl", &assets.creditsPalette},
      {"palettes/story.gpl", &assets.storyPalette},
  };
  for (const auto& [file, palette] : palettes) {
    const std::vector<Rgb6>& expected = tree.palettes.at(file).entries;
    // The expected entries are 6-bit while the files hold 8-bit values, so this comparison covers
    // the conversion in both directions. ASSERT_EQ stops at the first wrong entry instead of
    // printing hundreds after a shift.
    for (int e = 0; e < 256; ++e) {
      const Rgb6 actual{(*palette)[e * 3], (*palette)[e * 3 + 1], (*palette)[e * 3 + 2]};
      ASSERT_EQ(actual, expected[e]) << file << " entry " << e;
    }
  }
}

// --- The command line ----------------------------------------------------------

struct CommandRun {
  // Holds -1 when the command did not exit normally, for example when a signal ended it.
  int exitStatus;
  std::string stderrText;
};

// Runs the built tool through the shell and returns its status and what it wrote to stderr. The
// single quotes let paths contain spaces.
CommandRun runCommand(const std::filesystem::path& artDir, const std::filesystem::path& output) {
  // The stderr file sits beside the output under a longer name, so a test can still check that the
  // output itself does not exist.
  const std::filesystem::path errors = output.string() + ".stderr";
  const std::string command = std::string("'") + VELMORA_ASSETC_PATH + "' '" + artDir.string() + "' '" +
                              output.string() + "' 2> '" + errors.string() + "'";
  const int status = std::system(command.c_str());
  std::ifstream in(errors);
  // std::system returns a wait status, not an exit code, so the code must be extracted with these
  // macros.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1,
          std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>())};
}

TEST(AssetCompilerCommand, RefusesWithOneLineAndStatusOneAndNoOutput) {
  ArtTree tree = validTree();
  tree.pngs.at("sprites/cursor.png").writeAsRgb = true;
  TemporaryFolder dir("velmora-assetc");
  // The art goes into a subfolder so that the output and the stderr file stay outside the tree
  // being read.
  writeArtTree(tree, dir.path() / "art");
  const CommandRun run = runCommand(dir.path() / "art", dir.path() / "assets_data.cpp");
  EXPECT_EQ(run.exitStatus, 1);
  // Comparing the whole text, newline included, is what shows that nothing else was printed.
  EXPECT_EQ(run.stderrText, assetc::sourceName(dir.path() / "art/sprites/cursor.png") +
                                ": is not an indexed-colour PNG (it is RGB)\n");
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "assets_data.cpp"));
}

TEST(AssetCompilerCommand, WritesTheTablesForValidArt) {
  TemporaryFolder dir("velmora-assetc");
  writeArtTree(validTree(), dir.path() / "art");
  const CommandRun run = runCommand(dir.path() / "art", dir.path() / "assets_data.cpp");
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.stderrText, "");
  std::ifstream in(dir.path() / "assets_data.cpp");
  const std::string source{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // Looks for two landmarks in the generated source; the text is not compiled here.
  EXPECT_NE(source.find("#include \"assets/assets.h\""), std::string::npos);
  EXPECT_NE(source.find("const Palette firePalette = {"), std::string::npos);
}

// --- Files that are not what they should be ------------------------------------

class AssetCompilerFiles : public ToolFolder {
 protected:
  // The base class must be set up first, because the art is written into its folder.
  void SetUp() override {
    ToolFolder::SetUp();
    writeArtTree(validTree(), folder / "art");
  }
  // Inside this fixture a plain assetc(...) call means this function, while assetc:: still names
  // the namespace.
  static ToolRun assetc(const std::string& artDir, const std::string& output, long fileSizeLimit = 0,
                        bool unprivileged = false) {
    return runTool({VELMORA_ASSETC_PATH, artDir, output}, fileSizeLimit, unprivileged);
  }
};

TEST_F(AssetCompilerFiles, ASourceThatIsNotARegularFileIsRefusedByName) {
  // A picture, a palette and a font's metrics, each replaced in turn.
  for (const char* source : {"sprites/hero.png", "palettes/fire.gpl", "fonts/largeFont.metrics"})
    for (const NotAFile& input : notRegularFiles) {
      // Kinds that cannot be run here are passed over, and skipIfLeftOut is called at the end,
      // once the others have been checked.
      if (!canRun(input.name)) continue;
      SCOPED_TRACE(std::string(source) + " as " + input.name);
      const std::filesystem::path file = folder / "art" / source;
      const std::filesystem::path kept = file.string() + ".kept";
      // The real file is moved aside, not deleted, so that it can be put back for the next kind.
      std::filesystem::rename(file, kept);
      if (std::string(input.name) == "device")
        ASSERT_EQ(makeDeviceNode(file), "");
      else if (std::string(input.name) == "folder")
        std::filesystem::create_directory(file);
      else if (std::string(input.name) == "fifo")
        ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
      else if (std::string(input.name) == "dangling")
        std::filesystem::create_symlink(folder / "nowhere", file);
      // Nothing writes to the fifo, so a tool that simply opened it for reading would wait forever
      // instead of giving this error.
      const ToolRun run = assetc(path("art"), path("out.cpp"));
      EXPECT_EQ(run.status, 1);
      EXPECT_EQ(run.err, file.string() + ": " + input.fault + "\n");
      EXPECT_EQ(leftovers({"art"}), std::vector<std::string>{});
      std::filesystem::remove(file);
      std::filesystem::rename(kept, file);
    }
  skipIfLeftOut();
}

TEST_F(AssetCompilerFiles, AnArtFolderThatIsNotAFolderIsRefused) {
  const ToolRun missing = assetc(path("absent"), path("out.cpp"));
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err, path("absent") + ": no such folder\n");
  // This path exists but is a file, so it must get a different message from the absent folder
  // above.
  const ToolRun file = assetc(path("art/palettes/fire.gpl"), path("out.cpp"));
  EXPECT_EQ(file.status, 1);
  EXPECT_EQ(file.err, path("art/palettes/fire.gpl") + ": is not a folder\n");
  EXPECT_EQ(leftovers({"art"}), std::vector<std::string>{});
}

TEST_F(AssetCompilerFiles, AnOutputThatCannotBeWrittenIsRefusedAndLeavesNothing) {
  for (const UnwritableOutput& output : unwritableOutputs) {
    if (!canRun(output.name, output.unprivileged)) continue;
    SCOPED_TRACE(output.name);
    // The case's name is also its output path inside the folder. The 0 is the default size limit,
    // written out just to reach the last argument.
    const ToolRun run = assetc(path("art"), path(output.name), 0, output.unprivileged);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, path(output.name) + ": " + output.fault + "\n");
    EXPECT_EQ(leftovers({"art"}), std::vector<std::string>{});
  }
  skipIfLeftOut();
}

TEST_F(AssetCompilerFiles, AFullDiskKeepsTheOlderTables) {
  // The temporary stream closes at the end of this statement, so the old text is on disk before
  // the tool starts.
  std::ofstream(folder / "assets_data.cpp") << "// older";
  // Writes past 10,000 bytes fail as on a full disk; the tables are far longer.
  const ToolRun run = assetc(path("art"), path("assets_data.cpp"), 10000);
  EXPECT_EQ(run.status, 1);
  // "File too large" is the system's text for a write past the process's file size limit, which is
  // how the full disk is imitated.
  EXPECT_EQ(run.err, path("assets_data.cpp") + ": cannot be written: File too large\n");
  // The old text must survive whole. A tool that opened the target and wrote straight into it
  // would have emptied it before the write failed.
  std::ifstream kept(folder / "assets_data.cpp");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), std::istreambuf_iterator<char>()), "// older");
  EXPECT_EQ(leftovers({"art", "assets_data.cpp"}), std::vector<std::string>{});
}

}  // namespace
}  // namespace velmora::testing
