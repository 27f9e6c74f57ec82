// Comparing a capture of the real window with the headless runner's frame of
// the same moment. The window shows 320 x 200 at 4:3, scaled; both pictures are
// brought to 320 x 240 (the capture averaged down, the frame stretched as the
// window stretches it) and compared pixel by pixel with a tolerance.
#pragma once

#include <cstdint>
#include <vector>

#include "support/png_reader.h"

namespace velmora::testing {

constexpr int compareWidth = 320, compareHeight = 240;

struct Picture {
  std::vector<std::uint8_t> rgb;  // compareWidth x compareHeight x 3
};

// A capture of any size, area-averaged down to 320 x 240.
Picture fromCapture(const RgbImage& capture);
// A 320 x 200 frame stretched to 320 x 240 with linear filtering.
Picture fromFrame(const RgbImage& frame);

// Pixels where two frames of the headless runner differ: what a menu drew.
std::vector<bool> changedBetween(const Picture& before, const Picture& after);

struct Agreement {
  double inside = 1.0;   // share of alike pixels inside the mask (all pixels without one)
  double outside = 1.0;  // share of alike pixels outside it
};

Agreement compare(const Picture& window, const Picture& expected, const std::vector<bool>& mask);

}  // namespace velmora::testing
