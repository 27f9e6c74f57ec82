// The title panel drawn into VSCREEN, clipped to the buffer.
#include "title/run_length_image.h"

#include "platform/frame_buffers.h"

namespace velmora {

namespace {

void plotVscreen(int x, int y, std::uint8_t colour) {
  if (x < 0 || x >= vscreenWidth || y < 0 || y >= vscreenHeight) return;
  VSCREEN[y * vscreenWidth + x] = colour;
}

}  // namespace

void drawRunLengthImage(const std::uint8_t* data, std::size_t size, int width, int rows, int x, int y) {
  forEachRunLengthPixel(data, size, width, rows, [&](int column, int row, std::uint8_t index) {
    plotVscreen(x + column, y + row, index);
  });
}

}  // namespace velmora
