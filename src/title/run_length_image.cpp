// The title panel's run-length rows: alternating literal runs (count, pixels)
// and skip runs (count), literal first; a row that starts with a skip opens
// with an empty literal run. A row ends once its runs cover the width.
#include "platform/frame_buffers.h"
#include "title/title_sequence.h"

namespace velmora {

namespace {

void plotVscreen(int x, int y, std::uint8_t colour) {
  if (x < 0 || x >= vscreenWidth || y < 0 || y >= vscreenHeight) return;
  VSCREEN[y * vscreenWidth + x] = colour;
}

}  // namespace

void drawRunLengthImage(const std::uint8_t* data, std::size_t size, int width, int rows, int x, int y) {
  std::size_t at = 0;
  for (int row = 0; row < rows; ++row) {
    int covered = 0;
    for (bool literal = true; covered < width; literal = !literal) {
      if (at >= size) return;
      const int count = data[at++];
      if (literal) {
        // A run past the width is cut there; its bytes are still passed over
        // so that the next row starts where the data says.
        for (int i = 0; i < count && at < size; ++i, ++at)
          if (covered + i < width) plotVscreen(x + covered + i, y + row, data[at]);
      }
      covered += count;
    }
  }
}

}  // namespace velmora
