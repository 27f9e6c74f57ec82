// The picture in one pass for a window drawn by the CPU: each 320 x 200 frame
// goes through the palette and the scale straight into the window's own
// pixels. The scale is the one the GPU path makes in two steps: nearest to the
// largest whole multiple that fits, then linear to the 4:3 size. Taken in one
// pass, most rows and columns are plain copies of a source pixel and only the
// seams between two of them are blended, so pixels stay as sharp and even as
// before at a fraction of the cost. No SDL here; the machine owns the window.
#pragma once

#include <cstdint>

#include "platform/frame_buffers.h"

namespace velmora {

// One output row or column: source a, blended towards b by weight/256.
struct ScaleTap {
  std::uint16_t a = 0, b = 0;
  std::uint16_t weight = 0;  // 0: a alone
};

struct PictureRect {
  int x = 0, y = 0, width = 0, height = 0;
};

class OnePassScaler {
 public:
  static constexpr int maxSide = 16384;

  // The 4:3 picture centred in a surface of this size; false if it is empty
  // or too large.
  bool layout(int surfaceWidth, int surfaceHeight);
  const PictureRect& picture() const { return rect; }
  int factor() const { return wholeFactor; }

  // Writes the rows of the picture whose source rows changed (all of them if
  // everything is set) into 4-byte pixels with 8-bit channels; colours is the
  // palette in the surface's own format. Returns the output rows written, as
  // a span [first, last] of picture rows, or first > last for none.
  void draw(const std::uint8_t* frame, const bool* sourceRowChanged, const std::uint32_t colours[256],
            std::uint8_t* pixels, int pitch, int& first, int& last);

  const ScaleTap& rowTap(int y) const { return rows[y]; }
  const ScaleTap& columnTap(int x) const { return columns[x]; }

 private:
  void drawLine(const std::uint8_t* source, const std::uint32_t colours[256], std::uint32_t* out) const;

  PictureRect rect;
  int wholeFactor = 1;
  bool plainColumns = false;  // every column a plain copy of a source pixel
  ScaleTap rows[maxSide];
  ScaleTap columns[maxSide];
  std::uint32_t line[maxSide] = {};
};

}  // namespace velmora
