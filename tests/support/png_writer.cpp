/*
 * Writes an indexed picture as a PNG, either with a grey palette or expanded to RGB. Both public
 * functions prepare a sample buffer and pointers to its rows, then hand them to writePng, which
 * makes the libpng calls in the order the library requires. The row pointers refer into the
 * buffer, so it must outlive the write.
 */
#include "support/png_writer.h"

#include <png.h>

#include <cstdio>
#include <stdexcept>
#include <vector>

namespace velmora::testing {
namespace {

// The palette is written only when colourType is the palette type; otherwise it may be empty.
struct PngLayout {
  int bitDepth;
  int colourType;
  bool interlaced;
};

// rows must hold one byte per sample: png_set_packing packs indices below 8 bits.
void writePng(const std::filesystem::path& file, int width, int height, const PngLayout& layout,
              std::vector<png_color>& palette, std::vector<png_bytep>& rows) {
  std::FILE* out = std::fopen(file.c_str(), "wb");
  if (out == nullptr) throw std::runtime_error("cannot create " + file.string());
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports an error by jumping back here, so the cleanup for every later call stands in
  // this one place.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(out);
    throw std::runtime_error("libpng could not write " + file.string());
  }
  png_init_io(png, out);
  png_set_IHDR(png, info, width, height, layout.bitDepth, layout.colourType,
               layout.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  if (layout.colourType == PNG_COLOR_TYPE_PALETTE)
    png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
  png_write_info(png, info);
  // Packing comes after png_write_info, once the header has fixed the bit depth. At 8 bits it
  // changes nothing.
  png_set_packing(png);
  if (layout.interlaced) png_set_interlace_handling(png);
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  std::fclose(out);
}

std::vector<png_bytep> rowPointers(std::vector<std::uint8_t>& samples, int height) {
  std::vector<png_bytep> rows;
  // Dividing by the height suits both formats: a 4 x 2 picture has rows of 4 bytes indexed and 12
  // in RGB. The height must not be 0.
  const std::size_t rowBytes = samples.size() / height;
  for (int y = 0; y < height; ++y) rows.push_back(samples.data() + y * rowBytes);
  return rows;
}

}  // namespace

void writeIndexedPng(const std::filesystem::path& file, const assetc::IndexedImage& image, int bitDepth,
                     bool interlaced) {
  std::vector<png_color> palette(std::size_t{1} << bitDepth);
  for (std::size_t i = 0; i < palette.size(); ++i) {
    // Spreads the greys evenly from 0 to 255: at depth 2 the entries are 0, 85, 170 and 255.
    const auto grey = static_cast<png_byte>(i * 255 / (palette.size() - 1));
    palette[i] = {grey, grey, grey};
  }
  // A copy, because libpng takes pointers to writable rows and the image is const.
  std::vector<std::uint8_t> samples = image.pixels;
  std::vector<png_bytep> rows = rowPointers(samples, image.height);
  writePng(file, image.width, image.height, {bitDepth, PNG_COLOR_TYPE_PALETTE, interlaced}, palette, rows);
}

void writeRgbPng(const std::filesystem::path& file, const assetc::IndexedImage& image) {
  std::vector<std::uint8_t> samples;
  for (std::uint8_t index : image.pixels) samples.insert(samples.end(), {index, index, index});
  std::vector<png_bytep> rows = rowPointers(samples, image.height);
  std::vector<png_color> noPalette;
  writePng(file, image.width, image.height, {8, PNG_COLOR_TYPE_RGB, false}, noPalette, rows);
}

}  // namespace velmora::testing
