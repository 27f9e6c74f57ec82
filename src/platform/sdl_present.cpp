/*
 * Scales a palette-indexed frame into a surface's 32-bit pixels. A successful layout must come
 * first: it centres the 4:3 rectangle and fills one tap per output row and column, which draw then
 * follows. The first pass of draw writes plain rows, and seams without plain rows on both sides;
 * the second blends the other seams from finished rows in the surface itself.
 */
#include "platform/sdl_present.h"

#include <algorithm>
#include <cstring>

namespace velmora {

namespace {

// Linear from a whole multiple (count * factor samples, each source sample
// repeated factor times) to size samples, pixel centres aligned.
void makeTaps(ScaleTap* taps, int size, int count, int factor) {
  const std::int64_t whole = static_cast<std::int64_t>(count) * factor;
  for (int i = 0; i < size; ++i) {
    // Position in the whole multiple, in 1/256ths: (i + 0.5) * whole / size - 0.5.
    std::int64_t at = ((2 * i + 1) * whole * 256) / (2 * static_cast<std::int64_t>(size)) - 128;
    // Enlarging puts the first centres before sample 0. With 320 columns, factor 2 and size 800,
    // column 0 lands at -26 and is held at 0; column 2 lands at 384, halfway between samples 1 and
    // 2, so it blends source 0 with 1 at weight 128.
    at = std::clamp<std::int64_t>(at, 0, (whole - 1) * 256);
    const std::int64_t first = at >> 8;
    const std::int64_t next = std::min(first + 1, whole - 1);
    ScaleTap tap;
    tap.a = static_cast<std::uint16_t>(first / factor);
    tap.b = static_cast<std::uint16_t>(next / factor);
    tap.weight = tap.a == tap.b ? 0 : static_cast<std::uint16_t>(at & 255);
    // With b equal to a, a change in a source row that contributes nothing does not cause a
    // redraw.
    if (tap.weight == 0) tap.b = tap.a;
    taps[i] = tap;
  }
}

// Each of the four 8-bit channels blended alike, whatever their order.
inline std::uint32_t blend(std::uint32_t a, std::uint32_t b, std::uint32_t weight) {
  // The weights sum to 256, so a channel's sum is at most 255 * 256 and never carries into its
  // neighbour. Channels 200 and 100 at weight 64 give (200 * 192 + 100 * 64) >> 8 = 175.
  const std::uint32_t keep = 256 - weight;
  const std::uint32_t evens = (((a & 0x00FF00FFu) * keep + (b & 0x00FF00FFu) * weight) >> 8) & 0x00FF00FFu;
  const std::uint32_t odds =
      (((a >> 8) & 0x00FF00FFu) * keep + ((b >> 8) & 0x00FF00FFu) * weight) & 0xFF00FF00u;
  return evens | odds;
}

// Rows of a seam, written so that the compiler can blend many pixels at once.
void blendRows(std::uint32_t* __restrict out, const std::uint32_t* __restrict upper,
               const std::uint32_t* __restrict lower, int width, std::uint32_t weight) {
  for (int x = 0; x < width; ++x) out[x] = blend(upper[x], lower[x], weight);
}

// Separate from blendRows because out is also the upper row here, which its __restrict parameters
// forbid.
void blendInto(std::uint32_t* __restrict out, const std::uint32_t* __restrict lower, int width,
               std::uint32_t weight) {
  for (int x = 0; x < width; ++x) out[x] = blend(out[x], lower[x], weight);
}

bool sameTap(const ScaleTap& left, const ScaleTap& right) {
  return left.a == right.a && left.b == right.b && left.weight == right.weight;
}

}  // namespace

bool OnePassScaler::layout(int surfaceWidth, int surfaceHeight) {
  if (surfaceWidth <= 0 || surfaceHeight <= 0 || surfaceWidth > maxSide || surfaceHeight > maxSide)
    return false;
  int width = surfaceWidth, height = surfaceWidth * 3 / 4;
  // A 1920 x 1080 surface would need 1440 rows, so height decides: the picture is 1440 x 1080 at x
  // = 240, with factor min(4, 5) = 4.
  if (height > surfaceHeight) {
    height = surfaceHeight;
    width = surfaceHeight * 4 / 3;
  }
  if (width <= 0 || height <= 0) return false;
  rect = {(surfaceWidth - width) / 2, (surfaceHeight - height) / 2, width, height};
  wholeFactor = std::max(1, std::min(width / screenWidth, height / screenHeight));
  makeTaps(columns, width, screenWidth, wholeFactor);
  plainColumns = width == screenWidth * wholeFactor;
  makeTaps(rows, height, screenHeight, wholeFactor);
  return true;
}

void OnePassScaler::drawLine(const std::uint8_t* source, const std::uint32_t colours[256],
                             std::uint32_t* out) const {
  if (plainColumns) {
    // A whole multiple across: each source pixel is wholeFactor copies.
    for (int x = 0; x < screenWidth; ++x, out += wholeFactor)
      std::fill_n(out, wholeFactor, colours[source[x]]);
    return;
  }
  for (int x = 0; x < rect.width; ++x) {
    const ScaleTap& tap = columns[x];
    const std::uint32_t left = colours[source[tap.a]];
    out[x] = tap.weight == 0 ? left : blend(left, colours[source[tap.b]], tap.weight);
  }
}

void OnePassScaler::draw(const std::uint8_t* frame, const bool* sourceRowChanged,
                         const std::uint32_t colours[256], std::uint8_t* pixels, int pitch, int& first,
                         int& last) {
  first = rect.height;
  last = -1;
  const std::size_t rowBytes = static_cast<std::size_t>(rect.width) * 4;
  std::uint8_t* origin = pixels + static_cast<std::ptrdiff_t>(rect.y) * pitch + rect.x * 4;
  auto rowAt = [&](int y) {
    return reinterpret_cast<std::uint32_t*>(origin + static_cast<std::ptrdiff_t>(y) * pitch);
  };
  auto wanted = [&](const ScaleTap& tap) { return sourceRowChanged[tap.a] || sourceRowChanged[tap.b]; };
  // A seam of one or two rows between plain rows of its two source rows is
  // blended from those rows once they are drawn.
  auto plainAbove = [&](int y) {
    // Steps over at most one other blended row; -1 means no plain row of source a is in reach.
    int at = y - 1;
    if (at >= 0 && rows[at].weight != 0) --at;
    return at >= 0 && rows[at].weight == 0 && rows[at].a == rows[y].a ? at : -1;
  };
  auto plainBelow = [&](int y) {
    int at = y + 1;
    if (at < rect.height && rows[at].weight != 0) ++at;
    return at < rect.height && rows[at].weight == 0 && rows[at].a == rows[y].b ? at : -1;
  };
  auto seamBetweenPlainRows = [&](int y) { return plainAbove(y) >= 0 && plainBelow(y) >= 0; };
  bool previousDrawn = false;
  for (int y = 0; y < rect.height; ++y) {
    const ScaleTap& tap = rows[y];
    std::uint32_t* out = rowAt(y);
    if (!wanted(tap)) {
      previousDrawn = false;
      continue;
    }
    // Deferred seams count in the span too, since the second pass runs only from first to last.
    first = std::min(first, y);
    last = y;
    if (tap.weight != 0 && seamBetweenPlainRows(y)) {
      previousDrawn = false;
      continue;  // the second pass
    }
    // Only a row already written in this pass can be copied; skipped and deferred rows clear
    // previousDrawn because their pixels may still be old.
    if (previousDrawn && sameTap(tap, rows[y - 1])) {
      std::memcpy(out, rowAt(y - 1), rowBytes);
      continue;
    }
    previousDrawn = true;
    drawLine(frame + tap.a * screenWidth, colours, out);
    if (tap.weight == 0) continue;
    drawLine(frame + tap.b * screenWidth, colours, line);
    blendInto(out, line, rect.width, tap.weight);
  }
  for (int y = first; y <= last; ++y) {
    const ScaleTap& tap = rows[y];
    if (tap.weight == 0 || !wanted(tap) || !seamBetweenPlainRows(y)) continue;
    // If only one of the two source rows changed, the other's plain row was not redrawn, so the
    // surface must still hold it from an earlier draw.
    blendRows(rowAt(y), rowAt(plainAbove(y)), rowAt(plainBelow(y)), rect.width, tap.weight);
  }
}

}  // namespace velmora
