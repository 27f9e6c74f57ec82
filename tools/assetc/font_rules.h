// How the two fonts are laid out in their sheets and what shape each glyph
// must have. The text renderer relies on these shapes: it advances by the
// glyph width (the empty last column is the letter spacing) and lines up
// baselines by height.
#pragma once

#include <optional>
#include <string>

#include "assetc/font_metrics.h"
#include "assetc/indexed_image.h"

namespace velmora::assetc {

struct FontLayout {
  int firstCode;
  int glyphCount;
  int cellWidth;
  int cellHeight;
  int cellsPerRow;

  int sheetWidth() const { return cellWidth * cellsPerRow; }
  int sheetHeight() const { return (glyphCount + cellsPerRow - 1) / cellsPerRow * cellHeight; }
};

constexpr FontLayout smallFontLayout{32, 96, 8, 8, 16};    // 128 x 48, codes 32..127
constexpr FontLayout largeFontLayout{32, 91, 18, 16, 16};  // 288 x 96, codes 32..122
constexpr int blankCode = 32;

// "glyph 'A' (code 65)", the way glyphs are named in messages.
std::string glyphName(int code);

// Faults in a glyph's metrics (without the line number), or nullopt.
std::optional<std::string> smallGlyphSizeFault(const GlyphMetrics& glyph);
std::optional<std::string> largeGlyphSizeFault(const GlyphMetrics& glyph);

// The whole cell of `code` in a font sheet.
IndexedImage fontCell(const IndexedImage& sheet, const FontLayout& layout, int code);

// Faults in where a glyph's ink lies within its cell, or nullopt.
std::optional<std::string> glyphInkFault(const IndexedImage& cell, const GlyphMetrics& glyph);

}  // namespace velmora::assetc
