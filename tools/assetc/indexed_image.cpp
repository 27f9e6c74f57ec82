/*
 * Cuts blocks out of row-ordered images and words sizes for messages; a block owns a copy of its
 * pixels.
 */
#include "assetc/indexed_image.h"

#include <stdexcept>

namespace velmora::assetc {

IndexedImage cropImage(const IndexedImage& image, int x, int y, int width, int height) {
  if (x < 0 || y < 0 || width < 0 || height < 0 || x + width > image.width || y + height > image.height) {
    throw std::out_of_range("cropImage: block outside the image");
  }
  IndexedImage block{width, height, {}};
  block.pixels.reserve(static_cast<std::size_t>(width) * height);
  for (int row = 0; row < height; ++row) {
    // Skips y + row full image rows, then x pixels: in an image 128 wide, a block at (8, 16)
    // starts at pixel 2056.
    const auto first = image.pixels.begin() + static_cast<std::ptrdiff_t>(y + row) * image.width + x;
    block.pixels.insert(block.pixels.end(), first, first + width);
  }
  return block;
}

std::string sizeText(int width, int height) { return std::to_string(width) + " x " + std::to_string(height); }

}  // namespace velmora::assetc
