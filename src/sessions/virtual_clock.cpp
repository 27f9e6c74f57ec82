#include "sessions/virtual_clock.h"

#include "platform/frame_buffers.h"
#include "platform/palette.h"
#include "sessions/crc32.h"

namespace velmora {

void DisplaySums::update() {
  // Most refreshes change nothing on screen; the sums are kept until they do.
  if (!changed) return;
  videoCrc = crc32Of(0, videoMemory, screenBytes);
  dacCrc = crc32Of(0, dacEntries, 768);
  changed = false;
}

}  // namespace velmora
