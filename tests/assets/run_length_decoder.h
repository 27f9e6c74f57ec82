// Decodes the title panel's run-length rows, written from the format alone so
// it checks the encoder rather than mirroring it: per row, alternating literal
// runs (count, indices) and skip runs (count), literal first, ending as soon as
// the width is covered.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace velmora::testing {

// Pixels row by row (skipped pixels as 0), or nullopt if a run overshoots its
// row, the data ends early, or bytes are left over.
inline std::optional<std::vector<std::uint8_t>> decodeRunLengthRows(const std::uint8_t* data,
                                                                    std::size_t size, int width, int rows) {
  std::vector<std::uint8_t> pixels;
  std::size_t at = 0;
  for (int row = 0; row < rows; ++row) {
    int x = 0;
    for (bool literal = true; x < width; literal = !literal) {
      if (at == size) return std::nullopt;
      const int count = data[at++];
      if (x + count > width) return std::nullopt;
      if (literal && count > static_cast<int>(size - at)) return std::nullopt;
      for (int i = 0; i < count; ++i) pixels.push_back(literal ? data[at++] : 0);
      x += count;
    }
  }
  if (at != size) return std::nullopt;
  return pixels;
}

}  // namespace velmora::testing
