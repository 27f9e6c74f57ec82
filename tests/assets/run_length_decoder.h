// The title panel's run-length rows read back as pixels, through the game's own
// decoder, for the tests of the encoder and of the built panel: what the
// title screen draws is what they check.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "title/run_length_image.h"

namespace velmora::testing {

// Pixels row by row (skipped pixels as 0), or nullopt if a run overshoots its
// row, the data ends early, or bytes are left over.
inline std::optional<std::vector<std::uint8_t>> decodeRunLengthRows(const std::uint8_t* data,
                                                                    std::size_t size, int width, int rows) {
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * rows, 0);
  const RunLengthReading reading = forEachRunLengthPixel(
      data, size, width, rows,
      [&](int x, int row, std::uint8_t index) { pixels[static_cast<std::size_t>(row) * width + x] = index; });
  if (reading.overshoots || reading.endsEarly || reading.bytesRead != size) return std::nullopt;
  return pixels;
}

}  // namespace velmora::testing
