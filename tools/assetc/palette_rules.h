// Entries of the game's palettes that other art and code depend on.
#pragma once

#include <optional>
#include <string>

#include "assetc/gpl_reader.h"

namespace velmora::assetc {

struct Rgb {
  int red;
  int green;
  int blue;
  bool operator==(const Rgb&) const = default;
};

Rgb paletteEntry(const Palette& palette, int entry);

// Entry 0 is the border and the blank behind everything: black in every palette.
std::optional<std::string> firstEntryFault(const Palette& palette);

// The map palettes replace only part of the base palette; the fixed entries
// here are the ones the window frames, cursor and text rely on.
std::optional<std::string> mapBasePaletteFault(const Palette& palette);

// The fire palette is a heat ramp from black through red and yellow to white.
std::optional<std::string> firePaletteFault(const Palette& palette);

}  // namespace velmora::assetc
