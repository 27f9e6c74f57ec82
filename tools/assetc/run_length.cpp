/*
 * Encodes an image one row at a time into a single byte stream; runs never cross from one row into
 * the next.
 */
#include "assetc/run_length.h"

#include <stdexcept>

namespace velmora::assetc {
namespace {

constexpr int widestEncodableRow = 255;

void encodeRow(const IndexedImage& image, int y, std::vector<std::uint8_t>& out) {
  int x = 0;
  bool literal = true;
  while (x < image.width) {
    const int start = x;
    while (x < image.width && (image.at(x, y) != transparentIndex) == literal) ++x;
    // The first run may be empty: a row of 0 0 5 5 comes out as 0, 2, 2, 5, 5.
    out.push_back(static_cast<std::uint8_t>(x - start));
    if (literal) {
      for (int i = start; i < x; ++i) out.push_back(image.at(i, y));
    }
    literal = !literal;
  }
}

}  // namespace

std::vector<std::uint8_t> encodeRunLengthRows(const IndexedImage& image) {
  if (image.width > widestEncodableRow)
    throw std::invalid_argument("encodeRunLengthRows: row too wide for byte counts");
  std::vector<std::uint8_t> out;
  for (int y = 0; y < image.height; ++y) encodeRow(image, y, out);
  return out;
}

}  // namespace velmora::assetc
