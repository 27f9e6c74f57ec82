// Writes fixture PNGs for the asset compiler's tests.
#pragma once

#include <filesystem>

#include "assetc/indexed_image.h"

namespace velmora::testing {

// Indexed colour at the given bit depth (1, 2, 4 or 8); every index must fit it.
void writeIndexedPng(const std::filesystem::path& file, const assetc::IndexedImage& image, int bitDepth = 8,
                     bool interlaced = false);

// The same picture as 8-bit RGB (each index as a grey), which the tool must refuse.
void writeRgbPng(const std::filesystem::path& file, const assetc::IndexedImage& image);

}  // namespace velmora::testing
