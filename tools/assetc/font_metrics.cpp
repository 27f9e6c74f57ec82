/*
 * Turns metrics text into a table with one slot per glyph, throwing AssetError at the first fault.
 * Each line loses its comment, is split into three numbers, is checked against the font's range
 * and the codes seen so far, and lands in the slot its code selects, so lines may come in any
 * order. Missing codes can only be told once the last line is read. The path version merely
 * fetches the text and a display name for the parser.
 */
#include "assetc/font_metrics.h"

#include <optional>

#include "assetc/asset_error.h"
#include "assetc/source_text.h"

namespace velmora::assetc {
namespace {

// With no '#', find gives npos and substr keeps the whole line; a line that is all comment comes
// out empty and is skipped by the parser.
std::string_view withoutComment(std::string_view line) { return trimmed(line.substr(0, line.find('#'))); }

std::optional<GlyphMetrics> parseMetricsLine(std::string_view line, int lineNumber) {
  const std::vector<std::string_view> words = splitWords(line);
  if (words.size() != 3) return std::nullopt;
  const std::optional<int> code = parseDecimal(words[0]);
  const std::optional<int> width = parseDecimal(words[1]);
  const std::optional<int> height = parseDecimal(words[2]);
  if (!code || !width || !height) return std::nullopt;
  return GlyphMetrics{*code, *width, *height, lineNumber};
}

std::string lineFault(int lineNumber, const std::string& what) {
  return "line " + std::to_string(lineNumber) + ": " + what;
}

}  // namespace

std::vector<GlyphMetrics> parseFontMetrics(std::string_view text, const std::string& name, int firstCode,
                                           int glyphCount) {
  if (auto fault = hiddenTextFault(text)) throw AssetError(name, *fault);
  const int lastCode = firstCode + glyphCount - 1;
  std::vector<GlyphMetrics> glyphs(glyphCount);
  std::vector<bool> seen(glyphCount, false);
  const std::vector<std::string_view> lines = splitLines(text);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // Counts from 1 and includes blank and comment lines, so it matches what an editor shows.
    const int lineNumber = static_cast<int>(i) + 1;
    const std::string_view line = withoutComment(lines[i]);
    if (line.empty()) continue;
    const std::optional<GlyphMetrics> glyph = parseMetricsLine(line, lineNumber);
    if (!glyph) {
      throw AssetError(
          name, lineFault(lineNumber, "expected 'CODE WIDTH HEIGHT', found '" + printable(line) + "'"));
    }
    if (glyph->code < firstCode || glyph->code > lastCode) {
      throw AssetError(
          name, lineFault(lineNumber, "code " + std::to_string(glyph->code) + " is not in this font (" +
                                          std::to_string(firstCode) + ".." + std::to_string(lastCode) + ")"));
    }
    // The range check above keeps this inside both vectors: for codes 32..127, code 65 goes to
    // slot 33.
    const int slot = glyph->code - firstCode;
    if (seen[slot]) {
      throw AssetError(name, lineFault(lineNumber, "code " + std::to_string(glyph->code) +
                                                       " is listed again (first on line " +
                                                       std::to_string(glyphs[slot].line) + ")"));
    }
    seen[slot] = true;
    glyphs[slot] = *glyph;
  }
  for (int slot = 0; slot < glyphCount; ++slot) {
    if (!seen[slot]) throw AssetError(name, "code " + std::to_string(firstCode + slot) + " is missing");
  }
  return glyphs;
}

std::vector<GlyphMetrics> readFontMetrics(const std::filesystem::path& path, int firstCode, int glyphCount) {
  return parseFontMetrics(readSourceText(path), sourceName(path), firstCode, glyphCount);
}

}  // namespace velmora::assetc
