#include "sessions/virtual_clock.h"

#include <zlib.h>

#include <cstdio>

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

bool displayDiffers(const std::vector<DisplayCheck>& checks, std::size_t& next, std::int64_t refresh,
                    bool mode13h, const DisplaySums& sums, char* difference, std::size_t size) {
  while (next < checks.size() && checks[next].refresh < refresh) ++next;
  if (next == checks.size() || checks[next].refresh != refresh) return false;
  const DisplayCheck& check = checks[next++];
  if (sums.video() != check.videoCrc) {
    std::snprintf(difference, size, "video %08x, recorded %08x", sums.video(), check.videoCrc);
  } else if (sums.dac() != check.dacCrc) {
    std::snprintf(difference, size, "palette %08x, recorded %08x", sums.dac(), check.dacCrc);
  } else if (mode13h != check.mode13h) {
    std::snprintf(difference, size, "mode %s, recorded %s", mode13h ? "13h" : "text",
                  check.mode13h ? "13h" : "text");
  } else {
    return false;
  }
  return true;
}

}  // namespace velmora
