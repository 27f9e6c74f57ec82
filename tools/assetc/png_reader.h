// Reads the artists' indexed-colour PNGs. The raw palette indices are the data:
// the PNG's own palette is only what the artist saw while drawing.
#pragma once

#include <filesystem>

#include "assetc/indexed_image.h"

namespace velmora::assetc {

// Throws AssetError naming the file if it is unreadable, not a PNG, or not
// indexed colour. Bit depths below 8 come back one index per pixel.
IndexedImage readIndexedPng(const std::filesystem::path& path);

// As above, and refuses any size but the one given.
IndexedImage readIndexedPngOfSize(const std::filesystem::path& path, int width, int height);

}  // namespace velmora::assetc
