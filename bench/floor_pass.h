// The floor's one pass, shared by velmora-floor and the benchmarks: a 320 x
// 200 frame through a palette and a nearest scale (rows to the window's
// height, so rows are uneven) into 4-byte pixels, each row that repeats the
// one above copied from it.
#pragma once

#include <cstdint>
#include <cstring>

namespace velmora::bench {

struct FloorPass {
  static constexpr int frameWidth = 320, frameHeight = 200, maxSide = 8192;
  int width = 0, height = 0;
  int columnOf[maxSide] = {}, rowOf[maxSide] = {};

  bool layout(int surfaceWidth, int surfaceHeight) {
    if (surfaceWidth < frameWidth || surfaceHeight < frameHeight || surfaceWidth > maxSide ||
        surfaceHeight > maxSide)
      return false;
    width = surfaceWidth;
    height = surfaceHeight;
    for (int x = 0; x < width; ++x) columnOf[x] = x * frameWidth / width;
    for (int y = 0; y < height; ++y) rowOf[y] = y * frameHeight / height;
    return true;
  }

  void draw(const std::uint8_t* frame, const std::uint32_t colours[256], std::uint8_t* pixels,
            int pitch) const {
    for (int y = 0; y < height; ++y) {
      auto* out = reinterpret_cast<std::uint32_t*>(pixels + static_cast<std::ptrdiff_t>(y) * pitch);
      if (y > 0 && rowOf[y] == rowOf[y - 1]) {
        std::memcpy(out, reinterpret_cast<std::uint8_t*>(out) - pitch, static_cast<std::size_t>(width) * 4);
        continue;
      }
      const std::uint8_t* source = frame + rowOf[y] * frameWidth;
      for (int x = 0; x < width; ++x) out[x] = colours[source[columnOf[x]]];
    }
  }
};

}  // namespace velmora::bench
