/*
 * Cuts the band picture into its square tiles and lays their pixels one after another at the front
 * of the tile file.
 */
#include "intro_tiles.h"

#include <cstring>

#include "assetc/png_reader.h"

namespace velmora::introc {

std::vector<std::uint8_t> introTilesFromBand(const assetc::IndexedImage& band) {
  std::vector<std::uint8_t> tiles(tileFileBytes, 0);
  // Tile t sits at column t % 2, row t / 2 of the band picture.
  for (int tile = 0; tile < bandTiles; ++tile) {
    const assetc::IndexedImage block =
        assetc::cropImage(band, (tile % 2) * tileSide, (tile / 2) * tileSide, tileSide, tileSide);
    // Tile 3 is cut from (16,16) and lands at byte 3 * 256 = 768; bytes from 1536 on stay 0.
    std::memcpy(tiles.data() + static_cast<std::size_t>(tile) * tileSide * tileSide, block.pixels.data(),
                block.pixels.size());
  }
  return tiles;
}

std::vector<std::uint8_t> compileIntroTiles(const std::filesystem::path& bandPng) {
  return introTilesFromBand(assetc::readIndexedPngOfSize(bandPng, bandWidth, bandHeight));
}

}  // namespace velmora::introc
