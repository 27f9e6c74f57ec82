// The title panel's run-length rows: alternating literal runs (count, pixels)
// and skip runs (count), literal first; a row that starts with a skip opens
// with an empty literal run. A row ends once its runs cover the width, so
// there is no end marker. The one decoder of the format: the title screen, the
// asset sheet and the tests read it here (no dependencies, for the tools too).
#pragma once

#include <cstddef>
#include <cstdint>

namespace velmora {

// What the data held beyond the pixels: a well-formed picture neither
// overshoots nor ends early, and is read to its last byte.
struct RunLengthReading {
  std::size_t bytesRead = 0;
  bool overshoots = false;  // a run passed the width of its row
  bool endsEarly = false;   // the data ran out before the last row was covered
};

// Calls plot(x, row, index) for every literal pixel inside the width; skipped
// pixels are not visited. A literal run past the width is cut there and its
// bytes are still passed over, so that the next row starts where the data
// says; a skip past the width ends its row. Nothing past size is read.
template <typename Plot>
RunLengthReading forEachRunLengthPixel(const std::uint8_t* data, std::size_t size, int width, int rows,
                                       Plot&& plot) {
  RunLengthReading reading;
  std::size_t at = 0;
  for (int row = 0; row < rows; ++row) {
    int covered = 0;
    for (bool literal = true; covered < width; literal = !literal) {
      if (at >= size) {
        reading.endsEarly = true;
        reading.bytesRead = at;
        return reading;
      }
      const int count = data[at++];
      if (covered + count > width) reading.overshoots = true;
      if (literal) {
        if (static_cast<std::size_t>(count) > size - at) reading.endsEarly = true;
        for (int i = 0; i < count && at < size; ++i, ++at)
          if (covered + i < width) plot(covered + i, row, data[at]);
      }
      covered += count;
    }
  }
  reading.bytesRead = at;
  return reading;
}

// Run-length rows into VSCREEN at (x, y); size bounds what is read of data.
void drawRunLengthImage(const std::uint8_t* data, std::size_t size, int width, int rows, int x, int y);

}  // namespace velmora
