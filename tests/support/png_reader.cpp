/*
 * Decodes a PNG through libpng's simplified API into packed RGB bytes and counts pixels of one
 * colour in them.
 */
#include "support/png_reader.h"

#include <png.h>

#include <cstdio>

namespace velmora::testing {

int RgbImage::count(std::uint8_t red, std::uint8_t green, std::uint8_t blue) const {
  int found = 0;
  for (std::size_t i = 0; i + 2 < rgb.size(); i += 3)
    found += rgb[i] == red && rgb[i + 1] == green && rgb[i + 2] == blue;
  return found;
}

RgbImage readRgbPng(const std::filesystem::path& path) {
  RgbImage image;
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path.c_str())) return image;
  // Set before the size is computed, since PNG_IMAGE_SIZE depends on it: three bytes per pixel.
  png.format = PNG_FORMAT_RGB;
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  image.rgb.resize(PNG_IMAGE_SIZE(png));
  // A failed decode also drops the width and height already set.
  if (!png_image_finish_read(&png, nullptr, image.rgb.data(), 0, nullptr)) image = RgbImage{};
  return image;
}

}  // namespace velmora::testing
