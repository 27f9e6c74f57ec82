// Reads a font's .metrics file: one "CODE WIDTH HEIGHT" line per glyph, '#'
// starting a comment, every code of the font exactly once.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::assetc {

struct GlyphMetrics {
  int code = 0;
  int width = 0;
  int height = 0;
  int line = 0;  // where it was given, for messages
};

// Indexed by code - firstCode. Throws AssetError naming `name` for a malformed
// line, a code outside the font, a code given twice, or a code left out.
std::vector<GlyphMetrics> parseFontMetrics(std::string_view text, const std::string& name, int firstCode,
                                           int glyphCount);
std::vector<GlyphMetrics> readFontMetrics(const std::filesystem::path& path, int firstCode, int glyphCount);

}  // namespace velmora::assetc
