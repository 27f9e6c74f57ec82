// Reads every source under the art folder, refuses any that breaks a rule, and
// gathers the results in the form the game stores them.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "assetc/gpl_reader.h"
#include "assetc/indexed_image.h"

namespace velmora::assetc {

struct AssetSet {
  std::vector<IndexedImage> smallFont;  // by code - 32, each cut to its glyph size
  std::vector<IndexedImage> largeFont;
  std::vector<IndexedImage> heroFrames;
  std::vector<IndexedImage> townspeopleFrames;
  std::vector<IndexedImage> frameTiles;
  IndexedImage cursor;
  IndexedImage teamLogoMask;
  IndexedImage creditsPicture;
  IndexedImage creditsTexture;
  IndexedImage storyTexture;
  std::vector<std::uint8_t> titlePanelRuns;

  Palette startupPalette{};
  Palette mapBasePalette{};
  std::array<Palette, 3> mapPalettes{};
  Palette firePalette{};
  Palette titlePalette{};
  Palette creditsPalette{};
  Palette storyPalette{};
};

// Throws AssetError for the first source that breaks a rule. Messages name
// files by artDir / relative path, so run it from where those names read well.
AssetSet loadAssets(const std::filesystem::path& artDir);

}  // namespace velmora::assetc
