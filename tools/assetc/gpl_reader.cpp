/*
 * Parses palette text into a flat array of 768 six-bit components, three per colour in red, green,
 * blue order. After the first line is recognised, header lines are skipped and each remaining line
 * must yield one colour, which is scaled down and stored at the next free entry. Any fault throws,
 * so a palette is returned only when all 256 entries were filled.
 */
#include "assetc/gpl_reader.h"

#include <optional>
#include <vector>

#include "assetc/asset_error.h"
#include "assetc/source_text.h"

namespace velmora::assetc {
namespace {

// Such lines are skipped anywhere after the first line, so comments may stand between colours.
bool isPaletteHeaderLine(std::string_view line) {
  return line.starts_with("Name:") || line.starts_with("Columns:") || line.starts_with("#") || line.empty();
}

std::string lineFault(std::size_t lineNumber, const std::string& what) {
  return "line " + std::to_string(lineNumber) + ": " + what;
}

// One "R G B [name]" line as three 8-bit values.
std::array<int, 3> parseColourLine(std::string_view line, std::size_t lineNumber, const std::string& name) {
  const std::vector<std::string_view> words = splitWords(line);
  std::array<int, 3> colour{};
  for (std::size_t i = 0; i < colour.size(); ++i) {
    // A line with too few words gives nullopt here and is refused; words after the third are
    // ignored.
    const std::optional<int> value = i < words.size() ? parseDecimal(words[i]) : std::nullopt;
    if (!value) {
      throw AssetError(name,
                       lineFault(lineNumber, "expected 'R G B [name]', found '" + printable(line) + "'"));
    }
    if (*value > 255) {
      throw AssetError(name, lineFault(lineNumber, std::to_string(*value) + " is not an 8-bit value"));
    }
    colour[i] = *value;
  }
  return colour;
}

}  // namespace

// Adding 127, just under half of 255, makes the division round to nearest: 128 gives 8191 / 255 =
// 32, and 255 gives 63.
std::uint8_t toSixBit(int eightBit) { return static_cast<std::uint8_t>((eightBit * 63 + 127) / 255); }

Palette parseGimpPalette(std::string_view text, const std::string& name) {
  if (auto fault = hiddenTextFault(text)) throw AssetError(name, *fault);
  const std::vector<std::string_view> lines = splitLines(text);
  if (lines.empty() || trimmed(lines[0]) != "GIMP Palette") {
    throw AssetError(name, "is not a GIMP palette (the first line must be 'GIMP Palette')");
  }
  Palette palette{};
  int colours = 0;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::string_view line = trimmed(lines[i]);
    if (isPaletteHeaderLine(line)) continue;
    const std::array<int, 3> colour = parseColourLine(line, i + 1, name);
    // Tested before storing, as a 257th colour would be written past the array's end.
    if (colours == paletteEntries) {
      throw AssetError(name, lineFault(i + 1, "a palette has only 256 colours; this is colour 257"));
    }
    for (std::size_t c = 0; c < colour.size(); ++c) palette[colours * 3 + c] = toSixBit(colour[c]);
    ++colours;
  }
  if (colours != paletteEntries) {
    throw AssetError(name, "has " + std::to_string(colours) + " colours; it must have exactly 256");
  }
  return palette;
}

Palette readGimpPalette(const std::filesystem::path& path) {
  return parseGimpPalette(readSourceText(path), sourceName(path));
}

}  // namespace velmora::assetc
