// A map's one tileset: the .tsx with its indexed PNG sheet of 16 x 16 tiles,
// compiled into the map's tile graphics and blocking attributes.
#pragma once

#include <filesystem>
#include <string>

#include "map_file.h"

namespace velmora::mapc {

// Ground tiles from this number on are cycled by the game through four
// consecutive images, each shown for 8 refreshes.
constexpr int firstAnimatedTile = 188;
constexpr int animationFrames = 4;
constexpr int animationFrameMs = 114;  // 8 refreshes at 70 Hz
constexpr int largestColour = 119;     // the map's share of the palette

struct TilesetInfo {
  std::string file;  // as messages name it
  int tileCount = 0;
};

// Fills map.tileGraphics (tiles the image lacks stay 0) and map.tileAttributes.
// Refuses a missing or malformed tileset or image and every tile that breaks
// the game's rules.
TilesetInfo readTileset(const std::filesystem::path& tsxPath, CompiledMap& map);

}  // namespace velmora::mapc
