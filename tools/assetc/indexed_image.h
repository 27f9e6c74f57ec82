// A picture as palette indices, the only form the game's art takes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace velmora::assetc {

struct IndexedImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // row by row

  std::uint8_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
  bool operator==(const IndexedImage&) const = default;
};

// The width x height block whose top-left corner is (x, y); it must lie inside.
IndexedImage cropImage(const IndexedImage& image, int x, int y, int width, int height);

// "128 x 48", the way sizes read in messages.
std::string sizeText(int width, int height);

}  // namespace velmora::assetc
