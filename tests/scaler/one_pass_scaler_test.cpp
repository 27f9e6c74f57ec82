#include "scaler/one_pass_scaler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

namespace velmora {
namespace {

struct LayoutCase {
  int surfaceWidth, surfaceHeight;
  PictureRect picture;
  int factor;
};

TEST(OnePassScaler, LaysThePictureOutAtFourToThreeBetweenBlackBars) {
  const LayoutCase cases[] = {
      {320, 240, {0, 0, 320, 240}, 1},   {960, 720, {0, 0, 960, 720}, 3},
      {1280, 960, {0, 0, 1280, 960}, 4}, {1920, 1080, {240, 0, 1440, 1080}, 4},
      {1000, 700, {33, 0, 933, 700}, 2}, {640, 800, {0, 160, 640, 480}, 2},
  };
  auto scaler = std::make_unique<OnePassScaler>();
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.surfaceWidth) + "x" + std::to_string(c.surfaceHeight));
    ASSERT_TRUE(scaler->layout(c.surfaceWidth, c.surfaceHeight));
    EXPECT_EQ(scaler->picture().x, c.picture.x);
    EXPECT_EQ(scaler->picture().y, c.picture.y);
    EXPECT_EQ(scaler->picture().width, c.picture.width);
    EXPECT_EQ(scaler->picture().height, c.picture.height);
    EXPECT_EQ(scaler->factor(), c.factor);
  }
  EXPECT_FALSE(scaler->layout(0, 240));
  EXPECT_FALSE(scaler->layout(OnePassScaler::maxSide + 1, 240));
}

// At a whole multiple across, every source column is that many plain copies;
// down, every source row shows as the same number of plain rows, give or take
// one, with one blended seam at most between two rows.
TEST(OnePassScaler, KeepsPixelsSharpAndEvenAtWholeMultiples) {
  auto scaler = std::make_unique<OnePassScaler>();
  for (int factor : {1, 2, 3, 4}) {
    SCOPED_TRACE(factor);
    ASSERT_TRUE(scaler->layout(320 * factor, 240 * factor));
    for (int x = 0; x < 320 * factor; ++x) {
      EXPECT_EQ(scaler->columnTap(x).weight, 0);
      EXPECT_EQ(scaler->columnTap(x).a, x / factor);
    }
    std::vector<int> plain(screenHeight, 0);
    for (int y = 0; y < 240 * factor; ++y) {
      const ScaleTap& tap = scaler->rowTap(y);
      if (tap.weight == 0) {
        ++plain[tap.a];
        continue;
      }
      EXPECT_EQ(tap.b, tap.a + 1) << y;
      // A seam blends two neighbouring source rows only, the lower one more
      // and more; above a whole multiple of one, it is at most two rows.
      const ScaleTap& above = scaler->rowTap(y - 1);
      if (factor > 1 && above.weight != 0) {
        EXPECT_EQ(above.a, tap.a) << y;
        EXPECT_LT(above.weight, tap.weight) << y;
        EXPECT_EQ(scaler->rowTap(y - 2).weight, 0) << y;
      }
    }
    if (factor == 1) continue;  // at 1.2 rows a row, most rows are seams
    const auto [fewest, most] = std::minmax_element(plain.begin(), plain.end());
    EXPECT_GE(*fewest, factor - 1);
    EXPECT_LE(*most - *fewest, 1);
  }
}

struct Drawn {
  std::vector<std::uint32_t> pixels;
  int width, height, first, last;
};

Drawn drawAt(OnePassScaler& scaler, int width, int height, const std::uint8_t* frame, const bool* changed,
             const std::uint32_t* colours) {
  Drawn drawn{std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height, 0xDEADBEEFu), width,
              height, 0, 0};
  EXPECT_TRUE(scaler.layout(width, height));
  scaler.draw(frame, changed, colours, reinterpret_cast<std::uint8_t*>(drawn.pixels.data()), width * 4,
              drawn.first, drawn.last);
  return drawn;
}

TEST(OnePassScaler, DrawsThroughThePaletteAndBlendsOnlyTheSeams) {
  static std::uint8_t frame[screenBytes];
  for (int y = 0; y < screenHeight; ++y)
    for (int x = 0; x < screenWidth; ++x) frame[y * screenWidth + x] = static_cast<std::uint8_t>((x + y) % 2);
  std::uint32_t colours[256] = {};
  colours[0] = 0x00FF0000u;
  colours[1] = 0x000000FFu;
  bool all[screenHeight];
  std::fill(std::begin(all), std::end(all), true);
  auto scaler = std::make_unique<OnePassScaler>();
  const Drawn drawn = drawAt(*scaler, 960, 720, frame, all, colours);
  EXPECT_EQ(drawn.first, 0);
  EXPECT_EQ(drawn.last, 719);
  for (int y = 0; y < 720; ++y) {
    const ScaleTap& tap = scaler->rowTap(y);
    for (int x = 0; x < 960; ++x) {
      const std::uint32_t pixel = drawn.pixels[y * 960 + x];
      const std::uint32_t plain = colours[frame[tap.a * screenWidth + x / 3]];
      if (tap.weight == 0) {
        ASSERT_EQ(pixel, plain) << x << "," << y;
      } else {
        // Red and blue trade places between the rows, each channel on its own.
        const std::uint32_t red = (pixel >> 16) & 0xFF, blue = pixel & 0xFF;
        ASSERT_EQ(pixel & 0xFF00FF00u, 0u);
        ASSERT_NEAR(red + blue, 255, 1) << x << "," << y;
        ASSERT_EQ(plain == colours[0] ? blue : red, (255 * tap.weight) >> 8) << x << "," << y;
      }
    }
  }
}

// Whatever the size, the picture is the two steps a GPU would take: nearest to
// the largest whole multiple, then linear with pixel centres aligned. Worked
// out here in floating point for every pixel of a noisy frame, it must agree
// with the scaler's integer pass to within its rounding.
TEST(OnePassScaler, MatchesNearestThenLinearAtEverySize) {
  static std::uint8_t frame[screenBytes];
  std::uint32_t seed = 12345;
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u, seed >> 8; };
  for (std::uint8_t& pixel : frame) pixel = static_cast<std::uint8_t>(next());
  std::uint32_t colours[256];
  for (std::uint32_t& colour : colours) colour = next() & 0xFFFFFFu;
  bool all[screenHeight];
  std::fill(std::begin(all), std::end(all), true);
  const std::pair<int, int> sizes[] = {{320, 240},  {400, 300},   {960, 720},   {1000, 700},
                                       {1366, 768}, {1920, 1080}, {2560, 1440}, {1280, 1024}};
  auto scaler = std::make_unique<OnePassScaler>();
  for (const auto& [width, height] : sizes) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    const Drawn drawn = drawAt(*scaler, width, height, frame, all, colours);
    const PictureRect picture = scaler->picture();
    const int factor = scaler->factor();
    // Where output sample i of size falls between two source samples.
    struct Between {
      int first, second;
      double weight;
    };
    auto between = [factor](int i, int size, int count) {
      const double whole = static_cast<double>(count) * factor;
      const double at = std::clamp((i + 0.5) * whole / size - 0.5, 0.0, whole - 1);
      const int low = static_cast<int>(at);
      const int high = std::min(low + 1, static_cast<int>(whole) - 1);
      return Between{low / factor, high / factor, at - low};
    };
    int worst = 0;
    for (int y = 0; y < picture.height; ++y) {
      const Between down = between(y, picture.height, screenHeight);
      for (int x = 0; x < picture.width; ++x) {
        const Between across = between(x, picture.width, screenWidth);
        const std::uint32_t pixel =
            drawn.pixels[static_cast<std::size_t>(picture.y + y) * width + picture.x + x];
        for (int shift = 0; shift < 24; shift += 8) {
          auto channel = [&](int row, int column) {
            return static_cast<double>((colours[frame[row * screenWidth + column]] >> shift) & 0xFF);
          };
          auto along = [&](int row) {
            return channel(row, across.first) * (1 - across.weight) +
                   channel(row, across.second) * across.weight;
          };
          const double expected = along(down.first) * (1 - down.weight) + along(down.second) * down.weight;
          const int error = static_cast<int>(std::lround(std::abs(((pixel >> shift) & 0xFF) - expected)));
          worst = std::max(worst, error);
        }
      }
    }
    EXPECT_LE(worst, 3);
    // The bars around the picture are left alone.
    EXPECT_EQ(drawn.pixels[0] == 0xDEADBEEFu, picture.x > 0 || picture.y > 0);
  }
}

// The surface keeps the last picture; a frame that changed in one source row
// redraws the rows that show it, seams included, and ends as a whole redraw.
TEST(OnePassScaler, RedrawsOnlyTheRowsOfChangedSourceRows) {
  const std::uint32_t colours[256] = {0x00112233u, 0x00445566u, 0x00778899u, 0x00AABBCCu};
  bool all[screenHeight];
  std::fill(std::begin(all), std::end(all), true);
  auto scaler = std::make_unique<OnePassScaler>();
  // A surface taller than 4:3 puts the picture below a black bar: a change
  // in its last row is drawn there, at the bar's offset.
  struct Case {
    int width, height, changedRow;
  };
  for (const auto& [width, height, changedRow] :
       {Case{960, 720, 100}, Case{1920, 1080, 100}, Case{320, 240, 100}, Case{640, 800, 199}}) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height) + ", row " +
                 std::to_string(changedRow));
    static std::uint8_t before[screenBytes], after[screenBytes];
    for (std::size_t i = 0; i < screenBytes; ++i)
      before[i] = after[i] = static_cast<std::uint8_t>(i / 320 % 3);
    for (int x = 0; x < screenWidth; ++x) after[changedRow * screenWidth + x] = 3;
    bool changed[screenHeight] = {};
    changed[changedRow] = true;
    Drawn drawn = drawAt(*scaler, width, height, before, all, colours);
    const std::vector<std::uint32_t> old = drawn.pixels;
    scaler->draw(after, changed, colours, reinterpret_cast<std::uint8_t*>(drawn.pixels.data()), width * 4,
                 drawn.first, drawn.last);
    const Drawn whole = drawAt(*scaler, width, height, after, all, colours);
    EXPECT_EQ(drawn.pixels, whole.pixels);
    const PictureRect& picture = scaler->picture();
    for (int y = 0; y < picture.height; ++y) {
      const ScaleTap& tap = scaler->rowTap(y);
      const bool touched = tap.a == changedRow || tap.b == changedRow;
      EXPECT_EQ(touched, y >= drawn.first && y <= drawn.last) << y;
      const auto* row = &old[static_cast<std::size_t>(picture.y + y) * width + picture.x];
      const auto* now = &whole.pixels[static_cast<std::size_t>(picture.y + y) * width + picture.x];
      if (!touched) {
        EXPECT_TRUE(std::equal(row, row + picture.width, now)) << y;
      }
    }
  }
}

// A frame of stripes, colour row % 8, with colour 77 in row 120's last pixel
// alone, against the same frame drawn before: the rows to draw again are the
// rows that changed and the rows that use a colour the DAC changed, all of
// them after a fade or a new layout.
TEST(RowsToDraw, AreTheChangedRowsAndTheRowsOfChangedColours) {
  constexpr int red = 0, blue = 2;
  struct Case {
    const char* what;
    int pixelRow;               // a row whose pixel 5 changes to colour 200, or -1
    std::vector<int> recolour;  // entries whose `channel` changes
    int channel;
    bool everything;
    std::vector<int> rows;  // expected; empty with all
    bool all;
  };
  std::vector<int> rowsOfColour3, rowsOfColours3And6;
  for (int row = 0; row < screenHeight; ++row) {
    if (row % 8 == 3) rowsOfColour3.push_back(row);
    if (row % 8 == 3 || row % 8 == 6) rowsOfColours3And6.push_back(row);
  }
  std::vector<int> fade;
  for (int entry = 100; entry < 100 + manyRecolourings + 1; ++entry) fade.push_back(entry);
  const Case cases[] = {
      {"nothing changed", -1, {}, red, false, {}, false},
      {"one row's pixel", 50, {}, red, false, {50}, false},
      {"a colour the frame uses", -1, {3}, red, false, rowsOfColour3, false},
      {"a colour's blue alone", -1, {3}, blue, false, rowsOfColour3, false},
      {"a colour in a row's last column alone", -1, {77}, red, false, {120}, false},
      {"two colours", -1, {3, 6}, red, false, rowsOfColours3And6, false},
      {"a colour nobody uses", -1, {9}, red, false, {}, false},
      {"a pixel and a colour",
       50,
       {3},
       red,
       false,
       [&] {
         std::vector<int> rows = rowsOfColour3;
         rows.insert(std::lower_bound(rows.begin(), rows.end(), 50), 50);
         return rows;
       }(),
       false},
      {"a fade", -1, fade, red, false, {}, true},
      {"a new layout", -1, {}, red, true, {}, true},
  };
  static std::uint8_t drawn[screenBytes], frame[screenBytes];
  for (int row = 0; row < screenHeight; ++row)
    std::fill_n(drawn + row * screenWidth, screenWidth, static_cast<std::uint8_t>(row % 8));
  drawn[120 * screenWidth + screenWidth - 1] = 77;
  std::uint8_t drawnDac[768];
  for (int i = 0; i < 768; ++i) drawnDac[i] = static_cast<std::uint8_t>(i % 64);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::copy(std::begin(drawn), std::end(drawn), frame);
    if (c.pixelRow >= 0) frame[c.pixelRow * screenWidth + 5] = 200;
    std::uint8_t dac[768];
    std::copy(std::begin(drawnDac), std::end(drawnDac), dac);
    for (int entry : c.recolour) dac[entry * 3 + c.channel] ^= 0x20;
    bool rows[screenHeight], recoloured[256];
    EXPECT_EQ(findRowsToDraw(frame, drawn, dac, drawnDac, c.everything, rows, recoloured), c.all);
    std::vector<int> found;
    for (int row = 0; row < screenHeight; ++row)
      if (rows[row]) found.push_back(row);
    if (c.all) {
      EXPECT_EQ(found.size(), static_cast<std::size_t>(screenHeight));
    } else {
      EXPECT_EQ(found, c.rows);
    }
    for (int entry = 0; entry < 256; ++entry) {
      const bool changed =
          c.everything || std::find(c.recolour.begin(), c.recolour.end(), entry) != c.recolour.end();
      EXPECT_EQ(recoloured[entry], changed) << entry;
    }
  }
}

}  // namespace
}  // namespace velmora
