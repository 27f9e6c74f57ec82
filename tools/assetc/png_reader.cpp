/*
 * Decodes indexed-colour PNGs from memory with libpng and refuses other colour types. The file is
 * read whole and its signature checked, then libpng pulls the bytes through a callback into
 * storage owned by readIndexedPng. Errors come back by callback too: the message is copied into
 * that storage, a longjmp lands in decodePng, and AssetError is thrown only after decodePng has
 * returned.
 */
#include "assetc/png_reader.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "assetc/asset_error.h"
#include "assetc/source_text.h"

namespace velmora::assetc {
namespace {

// No game picture comes near this; it keeps a corrupt header from asking for gigabytes.
constexpr png_uint_32 largestSide = 4096;
constexpr std::size_t pngSignatureBytes = 8;

// offset is the next unread byte and never passes the end of bytes.
struct MemoryInput {
  const std::vector<std::uint8_t>* bytes;
  std::size_t offset;
};

// Everything the decoder produces. It lives in the caller so that nothing with a
// destructor is local to the function that uses setjmp.
struct DecodedPng {
  png_uint_32 width = 0;
  png_uint_32 height = 0;
  int colourType = 0;
  std::vector<std::uint8_t> pixels;
  // Each points into pixels, so pixels must not be resized once these are set.
  std::vector<png_bytep> rows;
  char error[200] = {};
};

void readFromMemory(png_structp png, png_bytep out, png_size_t count) {
  auto* input = static_cast<MemoryInput*>(png_get_io_ptr(png));
  // Comparing with what is left can't wrap, whereas offset + count could overflow for a huge
  // count.
  if (count > input->bytes->size() - input->offset) png_error(png, "the file ends early");
  std::memcpy(out, input->bytes->data() + input->offset, count);
  input->offset += count;
}

void recordErrorAndLeave(png_structp png, png_const_charp message) {
  auto* decoded = static_cast<DecodedPng*>(png_get_error_ptr(png));
  std::snprintf(decoded->error, sizeof decoded->error, "%s", message);
  // libpng requires that an error handler never return to it.
  png_longjmp(png, 1);
}

void ignoreWarning(png_structp, png_const_charp) {}

// libpng reports errors by longjmp, so this stays plain C in spirit. Returns
// false with decoded.error set if libpng gave up. Stops after the header
// when the image is not indexed colour.
bool decodePng(MemoryInput& input, DecodedPng& decoded) {
  png_structp png =
      png_create_read_struct(PNG_LIBPNG_VER_STRING, &decoded, recordErrorAndLeave, ignoreWarning);
  if (png == nullptr) {
    std::snprintf(decoded.error, sizeof decoded.error, "libpng could not start");
    return false;
  }
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    std::snprintf(decoded.error, sizeof decoded.error, "libpng could not start");
    return false;
  }
  // Reached again with a non-zero value when the error handler jumps. png and info are not changed
  // after this point, so both still hold good values for the clean-up.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  // Has to precede png_read_info, which applies the limits while reading the header.
  png_set_user_limits(png, largestSide, largestSide);
  png_set_read_fn(png, &input, readFromMemory);
  png_read_info(png, info);
  decoded.width = png_get_image_width(png, info);
  decoded.height = png_get_image_height(png, info);
  decoded.colourType = png_get_color_type(png, info);
  if (decoded.colourType == PNG_COLOR_TYPE_PALETTE) {
    png_set_packing(png);  // one byte per index even at 1, 2 or 4 bits
    png_set_interlace_handling(png);
    // Makes the packing take effect before the buffers are sized: a row of 10 pixels at 4 bits
    // takes 5 bytes in the file but 10 here.
    png_read_update_info(png, info);
    decoded.pixels.resize(static_cast<std::size_t>(decoded.width) * decoded.height);
    decoded.rows.resize(decoded.height);
    for (png_uint_32 y = 0; y < decoded.height; ++y) {
      decoded.rows[y] = decoded.pixels.data() + static_cast<std::size_t>(y) * decoded.width;
    }
    png_read_image(png, decoded.rows.data());
    // Reads on to the closing chunk, so a file cut short after its pixels is refused too.
    png_read_end(png, nullptr);
  }
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

std::string colourTypeName(int colourType) {
  switch (colourType) {
    case PNG_COLOR_TYPE_GRAY:
      return "greyscale";
    case PNG_COLOR_TYPE_GRAY_ALPHA:
      return "greyscale with alpha";
    case PNG_COLOR_TYPE_RGB:
      return "RGB";
    case PNG_COLOR_TYPE_RGB_ALPHA:
      return "RGB with alpha";
    default:
      return "colour type " + std::to_string(colourType);
  }
}

}  // namespace

IndexedImage readIndexedPng(const std::filesystem::path& path) {
  const std::string name = sourceName(path);
  const std::vector<std::uint8_t> bytes = readSourceBytes(path);
  // The length is tested first because png_sig_cmp reads all 8 bytes.
  if (bytes.size() < pngSignatureBytes || png_sig_cmp(bytes.data(), 0, pngSignatureBytes) != 0) {
    throw AssetError(name, "is not a PNG file");
  }
  MemoryInput input{&bytes, 0};
  DecodedPng decoded;
  if (!decodePng(input, decoded))
    throw AssetError(name, std::string("is not a readable PNG (") + decoded.error + ")");
  if (decoded.colourType != PNG_COLOR_TYPE_PALETTE) {
    throw AssetError(name, "is not an indexed-colour PNG (it is " + colourTypeName(decoded.colourType) + ")");
  }
  // The casts can't overflow, since libpng has already refused sides above 4096.
  return IndexedImage{static_cast<int>(decoded.width), static_cast<int>(decoded.height),
                      std::move(decoded.pixels)};
}

// For pictures whose size is fixed: any difference in either side is refused, and nothing is
// scaled or cropped.
IndexedImage readIndexedPngOfSize(const std::filesystem::path& path, int width, int height) {
  IndexedImage image = readIndexedPng(path);
  if (image.width != width || image.height != height) {
    throw AssetError(sourceName(path),
                     "is " + sizeText(image.width, image.height) + "; it must be " + sizeText(width, height));
  }
  return image;
}

}  // namespace velmora::assetc
