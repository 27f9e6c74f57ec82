/*
 * Checks glyphs in two independent ways: the size their metrics claim, and the ink drawn in their
 * cell of the sheet. Small-font sizes come from a table grouped by size, which is unrolled into
 * one entry per code at compile time; large-font sizes follow width ranges and a few fixed
 * heights. Each check returns the text of the first fault it meets, or nullopt, and leaves adding
 * the file name and throwing to its caller.
 */
#include "assetc/font_rules.h"

#include <array>
#include <string_view>

namespace velmora::assetc {
namespace {

struct GlyphSize {
  int width = 0;
  int height = 0;
};

struct SizeGroup {
  GlyphSize size;
  std::string_view characters;
};

// Every small-font glyph has a fixed size: the menus and status lines are laid
// out by hand around them.
constexpr SizeGroup smallFontSizeGroups[] = {
    {{4, 1}, " "},
    {{3, 3}, "'`"},
    {{3, 6}, ":"},
    {{3, 7}, "!.;Iil"},
    {{3, 8}, ",|"},
    {{4, 7}, "()1[]r"},
    {{4, 8}, "_j"},
    {{5, 4}, "-"},
    {{5, 5}, "="},
    {{5, 6}, "+"},
    {{5, 7}, "/<>EFLT\\ft{}"},
    {{6, 3}, "\"^~"},
    {{6, 6}, "*"},
    {{6, 7}, "023456789ABCDGHJKOPQRSUVXYZabcdehknosuvxz\x7f"},
    {{6, 8}, "gpqy"},
    {{7, 7}, "$%&?N"},
    {{8, 7}, "#@MWmw"},
};

// Spreads the groups into a table indexed by code - 32: 'A' is code 65, so slot 33 gets 6 x 7. The
// cast to unsigned char keeps the index right where char is signed.
constexpr std::array<GlyphSize, smallFontLayout.glyphCount> smallFontSizesByCode() {
  std::array<GlyphSize, smallFontLayout.glyphCount> sizes{};
  for (const SizeGroup& group : smallFontSizeGroups) {
    for (char c : group.characters)
      sizes[static_cast<unsigned char>(c) - smallFontLayout.firstCode] = group.size;
  }
  return sizes;
}

// Counts how often each code appears in the groups. A count of 0 would leave a glyph sized 0 x 0,
// and a count of 2 would let the later group silently win, so either one stops the build.
constexpr bool everySmallGlyphSizedOnce() {
  std::array<int, smallFontLayout.glyphCount> uses{};
  for (const SizeGroup& group : smallFontSizeGroups) {
    for (char c : group.characters) {
      const int code = static_cast<unsigned char>(c);
      // Tested before counting, because the code is about to become an array index.
      if (code < smallFontLayout.firstCode ||
          code >= smallFontLayout.firstCode + smallFontLayout.glyphCount) {
        return false;
      }
      ++uses[code - smallFontLayout.firstCode];
    }
  }
  for (int count : uses) {
    if (count != 1) return false;
  }
  return true;
}
static_assert(everySmallGlyphSizedOnce(), "every small-font code needs exactly one size");

constexpr std::array<GlyphSize, smallFontLayout.glyphCount> smallFontSizes = smallFontSizesByCode();

bool isDigit(int code) { return code >= '0' && code <= '9'; }
bool isUpper(int code) { return code >= 'A' && code <= 'Z'; }
bool isLower(int code) { return code >= 'a' && code <= 'z'; }
bool hasDescender(int code) {
  return std::string_view("gjpqy_").find(static_cast<char>(code)) != std::string_view::npos;
}

// The large font's fixed heights; nullopt where any height 1..16 will do.
std::optional<int> requiredLargeHeight(int code) {
  // Comes before the letter test: g, j, p, q and y are lower case too and would otherwise be given
  // 14.
  if (hasDescender(code)) return 16;
  if (isUpper(code) || isDigit(code) || isLower(code)) return 14;
  if (code == '\'') return 4;
  if (code == '-') return 8;
  return std::nullopt;
}

std::string wrongWidth(const GlyphMetrics& glyph, const std::string& required) {
  return glyphName(glyph.code) + " is " + std::to_string(glyph.width) + " pixels wide; it must be " +
         required;
}

std::string wrongHeight(const GlyphMetrics& glyph, const std::string& required) {
  return glyphName(glyph.code) + " is " + std::to_string(glyph.height) + " pixels high; it must be " +
         required;
}

// Palette index 0 is the empty background; every other index counts as ink, whatever its colour.
bool isInk(const IndexedImage& cell, int x, int y) { return cell.at(x, y) != 0; }

std::string pointText(int x, int y) {
  std::string text = "(";
  text += std::to_string(x);
  text += ',';
  text += std::to_string(y);
  text += ')';
  return text;
}

// Scans the whole cell rather than the glyph's box, so a stray pixel anywhere is reported.
std::optional<std::string> blankInkFault(const IndexedImage& cell, const GlyphMetrics& glyph) {
  for (int y = 0; y < cell.height; ++y) {
    for (int x = 0; x < cell.width; ++x) {
      if (isInk(cell, x, y))
        return glyphName(glyph.code) + " must have no ink; it has ink at " + pointText(x, y);
    }
  }
  return std::nullopt;
}

std::optional<std::string> inkOutsideBoxFault(const IndexedImage& cell, const GlyphMetrics& glyph) {
  for (int y = 0; y < cell.height; ++y) {
    for (int x = 0; x < cell.width; ++x) {
      if ((x >= glyph.width || y >= glyph.height) && isInk(cell, x, y)) {
        return glyphName(glyph.code) + " has ink at " + pointText(x, y) + ", outside its " +
               sizeText(glyph.width, glyph.height) + " box";
      }
    }
  }
  return std::nullopt;
}

bool columnHasInk(const IndexedImage& cell, int x, int height) {
  for (int y = 0; y < height; ++y) {
    if (isInk(cell, x, y)) return true;
  }
  return false;
}

bool rowHasInk(const IndexedImage& cell, int y, int width) {
  for (int x = 0; x < width; ++x) {
    if (isInk(cell, x, y)) return true;
  }
  return false;
}

}  // namespace

std::string glyphName(int code) {
  const std::string number = "(code " + std::to_string(code) + ")";
  if (code == blankCode) return "the blank glyph " + number;
  // Code 127 has no printable character, so it falls through and is named by number alone.
  if (code > blankCode && code < 127) return std::string("glyph '") + static_cast<char>(code) + "' " + number;
  return "glyph " + number;
}

// The code must lie in 32..127, since it indexes the size table directly.
std::optional<std::string> smallGlyphSizeFault(const GlyphMetrics& glyph) {
  const GlyphSize required = smallFontSizes[glyph.code - smallFontLayout.firstCode];
  if (glyph.width != required.width) return wrongWidth(glyph, std::to_string(required.width));
  if (glyph.height != required.height) return wrongHeight(glyph, std::to_string(required.height));
  return std::nullopt;
}

std::optional<std::string> largeGlyphSizeFault(const GlyphMetrics& glyph) {
  if (glyph.code == blankCode) {
    if (glyph.width != 10) return wrongWidth(glyph, "10");
    if (glyph.height != 1) return wrongHeight(glyph, "1");
    return std::nullopt;
  }
  if (glyph.code == 'i' && glyph.width != 5) return wrongWidth(glyph, "5");
  if (glyph.width < 4 || glyph.width > 17) return wrongWidth(glyph, "4 to 17");
  const std::optional<int> height = requiredLargeHeight(glyph.code);
  // Glyphs with a fixed height are settled here; the range test below decides only for the others,
  // such as '.', which may be 1 to 16 high.
  if (height && glyph.height != *height) return wrongHeight(glyph, std::to_string(*height));
  if (glyph.height < 1 || glyph.height > 16) return wrongHeight(glyph, "1 to 16");
  return std::nullopt;
}

// Cells run left to right, then down. For 'A' in the small font, slot 33 is column 1 of row 2, so
// the cell starts at (8, 16). A sheet too small for the cell makes cropImage throw.
IndexedImage fontCell(const IndexedImage& sheet, const FontLayout& layout, int code) {
  const int slot = code - layout.firstCode;
  return cropImage(sheet, slot % layout.cellsPerRow * layout.cellWidth,
                   slot / layout.cellsPerRow * layout.cellHeight, layout.cellWidth, layout.cellHeight);
}

std::optional<std::string> glyphInkFault(const IndexedImage& cell, const GlyphMetrics& glyph) {
  // Must come first: the checks below read column width - 1 and row height - 1, and
  // IndexedImage::at does no bounds check, so a width of 0 would reach column -1.
  if (glyph.width < 1 || glyph.height < 1 || glyph.width > cell.width || glyph.height > cell.height) {
    return glyphName(glyph.code) + " is " + sizeText(glyph.width, glyph.height) +
           ", which does not fit its " + sizeText(cell.width, cell.height) + " cell";
  }
  // The blank glyph leaves here because the checks below demand ink.
  if (glyph.code == blankCode) return blankInkFault(cell, glyph);
  if (auto fault = inkOutsideBoxFault(cell, glyph)) return fault;
  if (!columnHasInk(cell, 0, glyph.height)) return glyphName(glyph.code) + " has no ink in its first column";
  // A glyph 5 wide needs ink in column 0 and none in column 4. A glyph 1 wide can't meet both
  // rules, so apart from the blank the least width that passes is 2.
  if (columnHasInk(cell, glyph.width - 1, glyph.height)) {
    return glyphName(glyph.code) + " has ink in its last column (x = " + std::to_string(glyph.width - 1) +
           ")";
  }
  if (!rowHasInk(cell, glyph.height - 1, glyph.width)) {
    return glyphName(glyph.code) + " has no ink in its last row (y = " + std::to_string(glyph.height - 1) +
           ")";
  }
  return std::nullopt;
}

}  // namespace velmora::assetc
