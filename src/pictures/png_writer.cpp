/*
 * Encodes pictures with libpng into an OutputFile, which puts the PNG in place only at commit.
 * Palette frames are first expanded to RGB and then take the same path. Errors raised by libpng
 * jump back to the setjmp, while failed writes are held by the output file and reported by commit.
 */
#include "pictures/png_writer.h"

#include <png.h>

#include <csetjmp>
#include <vector>

#include "platform/dac_to_rgb.h"
#include "platform/files.h"
#include "platform/frame_buffers.h"

namespace velmora {

namespace {
// libpng writes through the output file, which keeps the first failure.
void writeToOutput(png_structp png, png_bytep bytes, png_size_t length) {
  // libpng is not told of a failed write, so the encoder has to ask out.good() itself.
  static_cast<files::OutputFile*>(png_get_io_ptr(png))->write(bytes, length);
}
// Given no flush function, libpng would flush its io pointer as a stdio FILE, which an OutputFile
// is not.
void flushNothing(png_structp) {}
}  // namespace

bool writeRgbPng(const std::string& path, const std::uint8_t* rgb, int width, int height,
                 std::string& error) {
  files::OutputFile out;
  if (!out.open(path, error)) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // A later libpng error returns here with a nonzero setjmp, so it shares the clean-up with a
  // failed creation. png and info are set before this point and keep their values across the jump.
  if (png == nullptr || info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    error = path + ": could not encode the PNG";
    return false;  // the unfinished file goes with `out`
  }
  png_set_write_fn(png, &out, writeToOutput, flushNothing);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  // A full disk is found at the first failed write; the rest is not encoded.
  for (int y = 0; y < height && out.good(); ++y)
    png_write_row(png, const_cast<png_bytep>(rgb + static_cast<std::size_t>(y) * width * 3));
  if (out.good()) png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out.commit(error);
}

bool writeFramePng(const std::string& path, const std::uint8_t* frame, const std::uint8_t* dac,
                   std::string& error) {
  std::vector<std::uint8_t> rgb(screenBytes * 3);
  // Index 5 reads table bytes 15 to 17. The mask keeps each component within the 6 bits that
  // dacTo8Bit expects.
  for (std::size_t i = 0; i < screenBytes; ++i)
    for (int c = 0; c < 3; ++c) rgb[i * 3 + c] = dacTo8Bit(dac[frame[i] * 3 + c] & 63);
  return writeRgbPng(path, rgb.data(), screenWidth, screenHeight, error);
}

}  // namespace velmora
