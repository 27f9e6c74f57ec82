// Reads a PNG the runner wrote back into RGB pixels, for tests that look at
// what was on screen.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace velmora::testing {

struct RgbImage {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgb;
  // How many pixels have exactly this colour.
  int count(std::uint8_t red, std::uint8_t green, std::uint8_t blue) const;
};

// An empty image when the file can't be read.
RgbImage readRgbPng(const std::filesystem::path& path);

}  // namespace velmora::testing
