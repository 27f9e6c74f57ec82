/*
 * Brings a window capture and a headless frame to one fixed picture size and scores how well they
 * agree. Both conversions return an all-black picture when the input size does not fit, so the
 * result can still be indexed in full. compare then counts alike pixels on either side of a mask,
 * which changedBetween can build from two such pictures.
 */
#include "frame_compare.h"

#include <algorithm>
#include <cstdlib>

namespace velmora::testing {

namespace {
// Edges soften in the window's final linear pass; a pixel is alike when no
// channel is further off than this.
constexpr int tolerance = 48;
}  // namespace

Picture fromCapture(const RgbImage& capture) {
  Picture out{std::vector<std::uint8_t>(compareWidth * compareHeight * 3)};
  // A smaller capture would leave some boxes empty and divide by zero below; from this size up
  // each box holds at least one pixel.
  if (capture.width < compareWidth || capture.height < compareHeight) return out;
  for (int y = 0; y < compareHeight; ++y) {
    // Integer edges tile the capture without gap or overlap: at width 500, x = 1 covers columns 1
    // and 2, x = 2 only column 3.
    const int top = y * capture.height / compareHeight, bottom = (y + 1) * capture.height / compareHeight;
    for (int x = 0; x < compareWidth; ++x) {
      const int left = x * capture.width / compareWidth, right = (x + 1) * capture.width / compareWidth;
      for (int c = 0; c < 3; ++c) {
        int sum = 0;
        for (int sy = top; sy < bottom; ++sy)
          for (int sx = left; sx < right; ++sx) sum += capture.rgb[(sy * capture.width + sx) * 3 + c];
        out.rgb[(y * compareWidth + x) * 3 + c] =
            static_cast<std::uint8_t>(sum / ((bottom - top) * (right - left)));
      }
    }
  }
  return out;
}

Picture fromFrame(const RgbImage& frame) {
  Picture out{std::vector<std::uint8_t>(compareWidth * compareHeight * 3)};
  if (frame.width != compareWidth || frame.height != 200) return out;
  for (int y = 0; y < compareHeight; ++y) {
    // Maps pixel centres: y = 1 gives 0.75, a quarter of row 0 and three quarters of row 1. The
    // clamp catches y = 0, at about -0.08, and y = 239, just past row 199.
    const double source = std::clamp((y + 0.5) * 200.0 / compareHeight - 0.5, 0.0, 199.0);
    const int above = static_cast<int>(source);
    const int below = std::min(above + 1, 199);
    const double weight = source - above;
    for (int x = 0; x < compareWidth; ++x)
      for (int c = 0; c < 3; ++c)
        out.rgb[(y * compareWidth + x) * 3 + c] =
            static_cast<std::uint8_t>(frame.rgb[(above * compareWidth + x) * 3 + c] * (1 - weight) +
                                      frame.rgb[(below * compareWidth + x) * 3 + c] * weight + 0.5);
  }
  return out;
}

std::vector<bool> changedBetween(const Picture& before, const Picture& after) {
  std::vector<bool> mask(compareWidth * compareHeight);
  for (std::size_t i = 0; i < mask.size(); ++i)
    for (int c = 0; c < 3; ++c)
      if (before.rgb[i * 3 + c] != after.rgb[i * 3 + c]) mask[i] = true;
  return mask;
}

Agreement compare(const Picture& window, const Picture& expected, const std::vector<bool>& mask) {
  int alike[2] = {}, total[2] = {};
  for (int i = 0; i < compareWidth * compareHeight; ++i) {
    bool same = true;
    for (int c = 0; c < 3; ++c)
      if (std::abs(window.rgb[i * 3 + c] - expected.rgb[i * 3 + c]) > tolerance) same = false;
    const int side = mask.empty() || mask[i] ? 0 : 1;
    ++total[side];
    alike[side] += same;
  }
  Agreement result;
  // A side without pixels keeps its default 1.0 instead of dividing by zero.
  if (total[0] > 0) result.inside = static_cast<double>(alike[0]) / total[0];
  if (total[1] > 0) result.outside = static_cast<double>(alike[1]) / total[1];
  return result;
}

}  // namespace velmora::testing
