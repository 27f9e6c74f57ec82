#include "scaler/one_pass_scaler.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Processors with wider vectors blend twice the channels a step; the program
// picks the version when it loads.
#if defined(__x86_64__) && defined(__GNUC__) && defined(__ELF__)
#define VELMORA_WIDE_VECTORS __attribute__((target_clones("avx2", "default")))
#else
#define VELMORA_WIDE_VECTORS
#endif

namespace velmora {

namespace {

// Linear from a whole multiple (count * factor samples, each source sample
// repeated factor times) to size samples, pixel centres aligned.
void makeTaps(ScaleTap* taps, int size, int count, int factor) {
  const std::int64_t whole = static_cast<std::int64_t>(count) * factor;
  for (int i = 0; i < size; ++i) {
    // Position in the whole multiple, in 1/256ths: (i + 0.5) * whole / size - 0.5.
    std::int64_t at = ((2 * i + 1) * whole * 256) / (2 * static_cast<std::int64_t>(size)) - 128;
    at = std::clamp<std::int64_t>(at, 0, (whole - 1) * 256);
    const std::int64_t first = at >> 8;
    const std::int64_t next = std::min(first + 1, whole - 1);
    ScaleTap tap;
    tap.a = static_cast<std::uint16_t>(first / factor);
    tap.b = static_cast<std::uint16_t>(next / factor);
    tap.weight = tap.a == tap.b ? 0 : static_cast<std::uint16_t>(at & 255);
    if (tap.weight == 0) tap.b = tap.a;
    taps[i] = tap;
  }
}

// Each 8-bit channel blended alike, whatever their order: in 16-bit steps
// that fit the widest products (255 x 256), so the compiler takes many
// channels at once.
VELMORA_WIDE_VECTORS
void blendLine(std::uint32_t* __restrict out, const std::uint32_t* __restrict upper,
               const std::uint32_t* __restrict lower, int pixels, std::uint32_t weight) {
  auto* to = reinterpret_cast<std::uint8_t*>(out);
  const auto* from = reinterpret_cast<const std::uint8_t*>(upper);
  const auto* towards = reinterpret_cast<const std::uint8_t*>(lower);
  const auto keep = static_cast<std::uint16_t>(256 - weight), more = static_cast<std::uint16_t>(weight);
  for (int i = 0; i < pixels * 4; ++i)
    to[i] = static_cast<std::uint8_t>(static_cast<std::uint16_t>(from[i] * keep + towards[i] * more) >> 8);
}

// Each pixel of a source line blended towards its right neighbour, with a
// weight of its own (weights in 16-bit steps per channel: keep, towards).
VELMORA_WIDE_VECTORS
void blendNeighbours(std::uint32_t* __restrict out, const std::uint32_t* __restrict line,
                     const std::uint16_t* __restrict keep, const std::uint16_t* __restrict towards) {
  auto* to = reinterpret_cast<std::uint8_t*>(out);
  const auto* from = reinterpret_cast<const std::uint8_t*>(line);
  for (int i = 0; i < (screenWidth - 1) * 4; ++i)
    to[i] = static_cast<std::uint8_t>(
        static_cast<std::uint16_t>(from[i] * keep[i] + from[i + 4] * towards[i]) >> 8);
  out[screenWidth - 1] = line[screenWidth - 1];
}

// Each source pixel as copies copies, written four pixels to a store where
// the processor has them.
template <int copies>
void widenBy(const std::uint32_t* __restrict line, std::uint32_t* __restrict out) {
#if defined(__SSE2__)
  auto* to = reinterpret_cast<__m128i*>(out);
  for (int x = 0; x < screenWidth; x += 4, to += copies) {
    const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line + x));
    if constexpr (copies == 2) {
      _mm_storeu_si128(to, _mm_unpacklo_epi32(four, four));
      _mm_storeu_si128(to + 1, _mm_unpackhi_epi32(four, four));
    } else if constexpr (copies == 3) {
      _mm_storeu_si128(to, _mm_shuffle_epi32(four, _MM_SHUFFLE(1, 0, 0, 0)));
      _mm_storeu_si128(to + 1, _mm_shuffle_epi32(four, _MM_SHUFFLE(2, 2, 1, 1)));
      _mm_storeu_si128(to + 2, _mm_shuffle_epi32(four, _MM_SHUFFLE(3, 3, 3, 2)));
    } else {
      _mm_storeu_si128(to, _mm_shuffle_epi32(four, _MM_SHUFFLE(0, 0, 0, 0)));
      _mm_storeu_si128(to + 1, _mm_shuffle_epi32(four, _MM_SHUFFLE(1, 1, 1, 1)));
      _mm_storeu_si128(to + 2, _mm_shuffle_epi32(four, _MM_SHUFFLE(2, 2, 2, 2)));
      _mm_storeu_si128(to + 3, _mm_shuffle_epi32(four, _MM_SHUFFLE(3, 3, 3, 3)));
    }
  }
#else
  for (int x = 0; x < screenWidth; ++x, out += copies)
    for (int i = 0; i < copies; ++i) out[i] = line[x];
#endif
}

// More than four copies: stores of four, the last one overlapping the one
// before where the count is no multiple of four.
void widenByMany(const std::uint32_t* __restrict line, std::uint32_t* __restrict out, int copies) {
#if defined(__SSE2__)
  for (int x = 0; x < screenWidth; ++x, out += copies) {
    const __m128i colour = _mm_set1_epi32(static_cast<int>(line[x]));
    for (int i = 0; i + 4 <= copies; i += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), colour);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + copies - 4), colour);
  }
#else
  for (int x = 0; x < screenWidth; ++x, out += copies) std::fill_n(out, copies, line[x]);
#endif
}

// Rows of a large picture go to the window's pixels in streaming stores that
// skip the cache: the display reads them from another core, so an ordinary
// store would first fetch each line back from there. A small picture stays
// in the cache between frames, and ordinary stores are quicker.
constexpr std::size_t streamedPictureBytes = 1 << 20;

void streamPixels(std::uint32_t* out, const std::uint32_t* from, int count) {
#if defined(__SSE2__)
  for (; count > 0 && (reinterpret_cast<std::uintptr_t>(out) & 15) != 0; --count) *out++ = *from++;
  for (; count >= 4; count -= 4, out += 4, from += 4)
    _mm_stream_si128(reinterpret_cast<__m128i*>(out),
                     _mm_loadu_si128(reinterpret_cast<const __m128i*>(from)));
#endif
  std::memcpy(out, from, static_cast<std::size_t>(count) * 4);
}

bool sameTap(const ScaleTap& left, const ScaleTap& right) {
  return left.a == right.a && left.b == right.b && left.weight == right.weight;
}

}  // namespace

bool findRowsToDraw(const std::uint8_t* frame, const std::uint8_t* drawnFrame, const std::uint8_t dac[768],
                    const std::uint8_t drawnDac[768], bool everything, bool rows[screenHeight],
                    bool recoloured[256]) {
  int recolourings = 0;
  for (int i = 0; i < 256; ++i) {
    recoloured[i] = everything || std::memcmp(dac + i * 3, drawnDac + i * 3, 3) != 0;
    recolourings += recoloured[i];
  }
  everything = everything || recolourings > manyRecolourings;
  for (int row = 0; row < screenHeight; ++row) {
    const std::uint8_t* line = frame + row * screenWidth;
    rows[row] = everything || std::memcmp(line, drawnFrame + row * screenWidth, screenWidth) != 0;
    if (rows[row] || recolourings == 0) continue;
    bool uses = false;
    for (int x = 0; x < screenWidth; ++x) uses |= recoloured[line[x]];
    rows[row] = uses;
  }
  return everything;
}

bool OnePassScaler::layout(int surfaceWidth, int surfaceHeight) {
  if (surfaceWidth <= 0 || surfaceHeight <= 0 || surfaceWidth > maxSide || surfaceHeight > maxSide)
    return false;
  int width = surfaceWidth, height = surfaceWidth * 3 / 4;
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
  // Between two source columns, at most two output columns fall on the seam:
  // outputs are more than half a pixel of the whole multiple apart.
  runCount = 0;
  secondSeams = false;
  for (auto& weights : seamKeep) std::fill(std::begin(weights), std::end(weights), 256);
  for (auto& weights : seamTowards) std::fill(std::begin(weights), std::end(weights), 0);
  for (int x = 0; x < width; ++x) {
    const ScaleTap& tap = columns[x];
    ColumnRun* run = runCount > 0 ? &runs[runCount - 1] : nullptr;
    if (run == nullptr || run->a != tap.a || (tap.weight == 0 && run->seams > 0)) {
      run = &runs[runCount++];
      *run = {tap.a, 0, 0};
    }
    if (tap.weight == 0) {
      ++run->count;
      continue;
    }
    const int seam = run->seams++;
    secondSeams = secondSeams || seam > 0;
    std::fill_n(seamKeep[seam] + tap.a * 4, 4, static_cast<std::uint16_t>(256 - tap.weight));
    std::fill_n(seamTowards[seam] + tap.a * 4, 4, tap.weight);
  }
  return true;
}

const std::uint32_t* OnePassScaler::sourceLine(const std::uint8_t* frame, int row,
                                               const std::uint32_t colours[256]) {
  std::uint32_t* line = lines[row & 1];
  if (lineRow[row & 1] == row) return line;
  lineRow[row & 1] = row;
  const std::uint8_t* source = frame + row * screenWidth;
  for (int x = 0; x < screenWidth; x += 4) {
    line[x] = colours[source[x]];
    line[x + 1] = colours[source[x + 1]];
    line[x + 2] = colours[source[x + 2]];
    line[x + 3] = colours[source[x + 3]];
  }
  return line;
}

void OnePassScaler::widen(const std::uint32_t* line, std::uint32_t* out) {
  if (plainColumns) {
    switch (wholeFactor) {
      case 1:
        std::memcpy(out, line, screenWidth * 4);
        return;
      case 2:
        widenBy<2>(line, out);
        return;
      case 3:
        widenBy<3>(line, out);
        return;
      case 4:
        widenBy<4>(line, out);
        return;
      default:
        widenByMany(line, out, wholeFactor);
        return;
    }
  }
  // The seams are blended at the source's width first, many at a time.
  blendNeighbours(seamColours[0], line, seamKeep[0], seamTowards[0]);
  if (secondSeams) blendNeighbours(seamColours[1], line, seamKeep[1], seamTowards[1]);
#if defined(__SSE2__)
  // A run of a few copies is one store of four that the next run partly
  // overwrites; only near the row's end is every pixel written on its own.
  const std::uint32_t* end = out + rect.width;
#endif
  for (int i = 0; i < runCount; ++i) {
    const ColumnRun& run = runs[i];
    const std::uint32_t colour = line[run.a];
#if defined(__SSE2__)
    if (run.count <= 4 && end - out >= 4) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_set1_epi32(static_cast<int>(colour)));
      out += run.count;
    } else {
      out = std::fill_n(out, run.count, colour);
    }
#else
    out = std::fill_n(out, run.count, colour);
#endif
    if (run.seams > 0) *out++ = seamColours[0][run.a];
    if (run.seams > 1) *out++ = seamColours[1][run.a];
  }
}

const std::uint32_t* OnePassScaler::wideLine(const std::uint8_t* frame, int row,
                                             const std::uint32_t colours[256]) {
  std::uint32_t* line = wideLines[row & 1];
  if (wideRow[row & 1] == row) return line;
  wideRow[row & 1] = row;
  widen(sourceLine(frame, row, colours), line);
  return line;
}

// Row by row, in order: each output row is its source row through the
// palette, or a seam's blend of two, widened, made in a line that stays in
// the cache and copied to every output row that shows it. Rows only ever
// look at their own source rows, so a frame that changed in a few rows
// redraws only the output rows that show them.
void OnePassScaler::draw(const std::uint8_t* frame, const bool* sourceRowChanged,
                         const std::uint32_t colours[256], std::uint8_t* pixels, int pitch, int& first,
                         int& last) {
  first = rect.height;
  last = -1;
  lineRow[0] = lineRow[1] = wideRow[0] = wideRow[1] = -1;
  std::uint8_t* origin = pixels + static_cast<std::ptrdiff_t>(rect.y) * pitch + rect.x * 4;
  const std::uint32_t* image = nullptr;
  const std::size_t rowBytes = static_cast<std::size_t>(rect.width) * 4;
  const bool streamed = rowBytes * rect.height >= streamedPictureBytes;
  for (int y = 0; y < rect.height; ++y) {
    const ScaleTap& tap = rows[y];
    if (!sourceRowChanged[tap.a] && !sourceRowChanged[tap.b]) continue;
    // The row above has the same source rows, so its line was made just now.
    if (y == 0 || last != y - 1 || !sameTap(tap, rows[y - 1])) {
      if (!plainColumns) {
        // Blends across first, then down, as the two steps on a GPU would.
        image = wideLine(frame, tap.a, colours);
        if (tap.weight != 0) {
          blendLine(rowLine, image, wideLine(frame, tap.b, colours), rect.width, tap.weight);
          image = rowLine;
        }
      } else if (tap.weight == 0) {
        image = sourceLine(frame, tap.a, colours);
        if (wholeFactor > 1) {
          widen(image, rowLine);
          image = rowLine;
        }
      } else {
        const std::uint32_t* upper = sourceLine(frame, tap.a, colours);
        blendLine(seamLine, upper, sourceLine(frame, tap.b, colours), screenWidth, tap.weight);
        widen(seamLine, rowLine);
        image = rowLine;
      }
    }
    auto* out = reinterpret_cast<std::uint32_t*>(origin + static_cast<std::ptrdiff_t>(y) * pitch);
    if (streamed)
      streamPixels(out, image, rect.width);
    else
      std::memcpy(out, image, rowBytes);
    first = std::min(first, y);
    last = y;
  }
#if defined(__SSE2__)
  if (streamed) _mm_sfence();  // the streamed rows are all out before the display is told
#endif
}

}  // namespace velmora
