/*
 * Encodes a picture as 8-bit RGB PNG bytes in memory. encodePng lends its output vector to encode
 * through an Encoding, which libpng hands back to the write and error callbacks. An error raised
 * after setjmp jumps back into encode, which frees the structs and returns false.
 */
#include "png_encode.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>

namespace velmora::maprender {
namespace {

// Lives in the caller, so nothing with a destructor is local to the function
// that calls setjmp.
struct Encoding {
  std::vector<std::uint8_t>* out;
  char error[200] = {};
};

void appendBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* encoding = static_cast<Encoding*>(png_get_io_ptr(png));
  encoding->out->insert(encoding->out->end(), data, data + length);
}

void flushNothing(png_structp) {}

// libpng requires that an error handler not return. The message is copied before the jump, cut to
// 199 characters if longer.
void recordError(png_structp png, png_const_charp message) {
  auto* encoding = static_cast<Encoding*>(png_get_error_ptr(png));
  std::snprintf(encoding->error, sizeof encoding->error, "%s", message);
  png_longjmp(png, 1);
}

void ignoreWarning(png_structp, png_const_charp) {}

bool encode(const Picture& picture, Encoding& encoding) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &encoding, recordError, ignoreWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (png == nullptr || info == nullptr) {
    png_destroy_write_struct(&png, &info);
    std::snprintf(encoding.error, sizeof encoding.error, "libpng could not start");
    return false;
  }
  // Both pointers are set before setjmp and stay unchanged until freed, so they still hold their
  // values after a jump.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &encoding, appendBytes, flushNothing);
  png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width), static_cast<png_uint_32>(picture.height),
               8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  // Rows are packed without padding: at width 320, row 2 starts at byte 2 * 320 * 3 = 1920.
  for (int y = 0; y < picture.height; ++y)
    png_write_row(
        png, const_cast<png_bytep>(picture.rgb.data() + static_cast<std::size_t>(y) * picture.width * 3));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool encodePng(const Picture& picture, std::vector<std::uint8_t>& png, std::string& error) {
  png.clear();
  Encoding encoding{&png};
  if (!encode(picture, encoding)) {
    error = std::string("could not encode the PNG (") + encoding.error + ")";
    // A failure midway can leave the beginning of a PNG here.
    png.clear();
    return false;
  }
  return true;
}

}  // namespace velmora::maprender
