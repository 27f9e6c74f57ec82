// Reads GIMP palettes: 256 colours of 8-bit red, green, blue, stored the way the
// VGA DAC takes them, 6 bits a component.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace velmora::assetc {

constexpr int paletteEntries = 256;
using Palette = std::array<std::uint8_t, paletteEntries * 3>;

// The nearest 6-bit value; the exact inverse of the display's (c << 2) | (c >> 4).
std::uint8_t toSixBit(int eightBit);

// Throws AssetError naming `name` (and the line, for a malformed one).
Palette parseGimpPalette(std::string_view text, const std::string& name);
Palette readGimpPalette(const std::filesystem::path& path);

}  // namespace velmora::assetc
