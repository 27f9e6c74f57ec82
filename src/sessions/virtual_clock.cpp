#include "sessions/virtual_clock.h"

#include <zlib.h>

#include "platform/frame_buffers.h"
#include "platform/palette.h"

namespace velmora {

void DisplaySums::update() {
  // Most refreshes change nothing on screen; the sums are kept until they do.
  if (!changed) return;
  videoCrc = static_cast<std::uint32_t>(crc32(0L, videoMemory, screenBytes));
  dacCrc = static_cast<std::uint32_t>(crc32(0L, dacEntries, 768));
  changed = false;
}

}  // namespace velmora
