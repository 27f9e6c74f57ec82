// "intro.tdx" from the title band's picture: 230 headerless tiles of 16 x 16
// palette indices. The band is a 32 x 48 indexed PNG holding tiles 0..5 two
// to a row; the title never shows the other 224 tiles, which stay 0.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "assetc/indexed_image.h"

namespace velmora::introc {

constexpr int bandWidth = 32, bandHeight = 48;
constexpr int tileSide = 16;
constexpr int tileCount = 230;
constexpr int bandTiles = 6;
constexpr std::size_t tileFileBytes = tileCount * tileSide * tileSide;  // 58,880

// The band must be 32 x 48.
std::vector<std::uint8_t> introTilesFromBand(const assetc::IndexedImage& band);

// Reads the PNG; throws AssetError naming the file when it is unreadable, not
// indexed colour or not 32 x 48.
std::vector<std::uint8_t> compileIntroTiles(const std::filesystem::path& bandPng);

}  // namespace velmora::introc
