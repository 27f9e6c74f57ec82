// The picture in one pass, for the window drawn by the CPU, the page and the
// benchmarks: each 320 x 200 frame goes through the palette and the scale
// straight into the picture's own pixels. The scale is the one the GPU path makes in two steps: nearest to
// the largest whole multiple that fits, then linear to the 4:3 size. Taken in one pass, most rows and columns
// are plain copies of a source pixel and only the seams between two of them are blended, so pixels stay as
// sharp and even as before at a fraction of the cost. No SDL here; the caller owns the pixels.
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

// What a frame and its DAC leave to draw again against the frame and DAC
// drawn last: the source rows whose pixels differ, and the rows that use a
// palette entry whose colour changed (a pulsing colour changes one entry a
// frame). Every row, where everything is set or a fade changed more than
// manyRecolourings entries. recoloured marks the entries that changed, all
// of them with everything. Returns whether every row is to be drawn.
constexpr int manyRecolourings = 16;
bool findRowsToDraw(const std::uint8_t* frame, const std::uint8_t* drawnFrame, const std::uint8_t dac[768],
                    const std::uint8_t drawnDac[768], bool everything, bool rows[screenHeight],
                    bool recoloured[256]);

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
  // A stretch of output columns: count copies of source column a, then its
  // seams with the next one (none, one or two blended pixels).
  struct ColumnRun {
    std::uint16_t a = 0, count = 0, seams = 0;
  };

  const std::uint32_t* sourceLine(const std::uint8_t* frame, int row, const std::uint32_t colours[256]);
  const std::uint32_t* wideLine(const std::uint8_t* frame, int row, const std::uint32_t colours[256]);
  void widen(const std::uint32_t* line, std::uint32_t* out);

  PictureRect rect;
  int wholeFactor = 1;
  bool plainColumns = false;  // every column a plain copy of a source pixel
  int runCount = 0;
  ScaleTap rows[maxSide];
  ScaleTap columns[maxSide];
  ColumnRun runs[maxSide];
  // The first and second seam after each source column: their weights per
  // channel (keep, towards the next column) and a source line's blends.
  bool secondSeams = false;
  std::uint16_t seamKeep[2][screenWidth * 4] = {};
  std::uint16_t seamTowards[2][screenWidth * 4] = {};
  std::uint32_t seamColours[2][screenWidth] = {};
  // Source rows through the palette, 320 pixels each: the two last converted
  // (a seam needs its row and the next), and a seam's blend of two of them.
  // At a whole multiple across, the scale across comes after the blend, which
  // it commutes with; otherwise rows are widened first, then blended.
  std::uint32_t lines[2][screenWidth] = {};
  int lineRow[2] = {-1, -1};
  std::uint32_t seamLine[screenWidth] = {};
  std::uint32_t rowLine[maxSide] = {};  // the output row being made
  // Where the columns are not a whole multiple: source rows already widened.
  std::uint32_t wideLines[2][maxSide] = {};
  int wideRow[2] = {-1, -1};
};

}  // namespace velmora
