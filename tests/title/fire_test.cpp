// The fire's rules on small hand-made buffers, and its schedule of passes.
#include "title/fire.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "assets/assets.h"
#include "platform/frame_buffers.h"
#include "platform/palette.h"
#include "platform/random.h"
#include "title_harness.h"

namespace velmora {
namespace {

using FireTest = testing::TitleTest;

// fireBuffer is shared by the tests in a process, so heat left by one would otherwise count in the
// next one's averages.
void clearFire() { std::memset(fireBuffer, 0, sizeof fireBuffer); }

struct RiseCase {
  const char* name;
  int below[4];  // (c - 1, r + 1), (c, r + 1), (c + 1, r + 1), (c, r + 2)
  int start;
  int expected;
};

class RiseFire : public ::testing::TestWithParam<RiseCase> {};

TEST_P(RiseFire, CellBecomesTheAverageOfItsFourSourcesLessOne) {
  const RiseCase& rise = GetParam();
  clearFire();
  constexpr int c = 20, r = 40;
  fireCell(c - 1, r + 1) = rise.below[0];
  fireCell(c, r + 1) = rise.below[1];
  fireCell(c + 1, r + 1) = rise.below[2];
  fireCell(c, r + 2) = rise.below[3];
  fireCell(c, r) = rise.start;
  // The source cells are themselves rewritten by this call, so the expected values hold only if
  // row r is computed before rows r + 1 and r + 2 change. In the first case (c, r + 1) would
  // itself drop from 20 to 41 / 4 - 1 = 9, and the average would come out too low.
  riseFire();
  EXPECT_EQ(fireCell(c, r), rise.expected);
}

// Division truncates before the one is taken off: 10 + 20 + 30 + 41 = 101, 101 / 4 = 25, result
// 24. FullHeat sums to 1020, so the sum needs more than a byte. A sum of 3 averages 0 and leaves
// the cell alone, while a sum of 4 averages 1 and writes 0.
INSTANTIATE_TEST_SUITE_P(Cells, RiseFire,
                         ::testing::Values(RiseCase{"AverageLessOne", {10, 20, 30, 41}, 0, 24},
                                           RiseCase{"FullHeat", {255, 255, 255, 255}, 0, 254},
                                           RiseCase{"ColdPatchKeepsTheEmber", {0, 0, 0, 0}, 77, 77},
                                           RiseCase{"AverageBelowOneKeepsTheEmber", {1, 1, 1, 0}, 50, 50},
                                           RiseCase{"AverageOneCoolsToZero", {4, 0, 0, 0}, 50, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DecayFire, WorksInPlaceLeftToRightAndTopToBottom) {
  clearFire();
  fireCell(1, 0) = 80;
  fireCell(2, 0) = 80;
  fireCell(50, 50) = 5;  // a lone ember
  decayFire();
  // (1, 0): (2, 0) and (1, 0) itself, nothing above row 0: 160 / 8 - 1.
  EXPECT_EQ(fireCell(1, 0), 19);
  // (2, 0) already sees the new 19 to its left, not 80: 99 / 8 - 1.
  EXPECT_EQ(fireCell(2, 0), 11);
  // (1, 1) sees the new 19 above it: 19 / 8 - 1.
  EXPECT_EQ(fireCell(1, 1), 1);
  // 5 / 8 is already 0, and the result must stay 0 instead of wrapping below it. Unlike riseFire,
  // an average below one puts the ember out.
  EXPECT_EQ(fireCell(50, 50), 0);
}

TEST(ClearFireSeeds, ClearsRows98To100OfEveryColumn) {
  // A non-zero fill lets rows 97 and 101 show that the clearing stops exactly at its edges.
  std::memset(fireBuffer, 9, sizeof fireBuffer);
  clearFireSeeds();
  for (int c = 0; c < fireColumns; ++c) {
    for (int r = 98; r <= 100; ++r) ASSERT_EQ(fireCell(c, r), 0) << c << "," << r;
    ASSERT_EQ(fireCell(c, 97), 9) << c;
    ASSERT_EQ(fireCell(c, 101), 9) << c;
  }
}

// A seed whose first random number gives the wanted stride.
std::uint32_t seedForStride(int stride) {
  // The search has no upper bound, so stride must be 1 to 4 or it never returns. It leaves the
  // generator one draw past the seed, which is why callers seed again.
  for (std::uint32_t seed = 1;; ++seed) {
    seedRandom(seed);
    if (nextRandom() % 4 + 1 == stride) return seed;
  }
}

class SeedFire : public ::testing::TestWithParam<int> {};

TEST_P(SeedFire, RewritesEveryStrideThColumnOfTheSeedRowFromOneRandomEach) {
  const int stride = GetParam();
  const std::uint32_t seed = seedForStride(stride);
  clearFire();
  // 7 is neither of the values seeding writes (0 and 255), so a skipped column can be told from a
  // rewritten one.
  for (int c = 0; c < fireColumns; ++c) fireCell(c, fireSeedRow) = 7;
  seedRandom(seed);
  seedFire();

  // Replays the same random sequence: one draw for the stride, then one for each visited column
  // from left to right. A draw more or less in seedFire, or another order, shifts every later
  // comparison.
  seedRandom(seed);
  nextRandom();  // the stride
  int kept = 0;
  for (int c = 0; c < fireColumns; ++c) {
    if (c % stride != 0) {
      EXPECT_EQ(fireCell(c, fireSeedRow), 7) << "column " << c;
      ++kept;
      continue;
    }
    EXPECT_EQ(fireCell(c, fireSeedRow), (nextRandom() & 1) ? 255 : 0) << "column " << c;
  }
  // The visited columns start at 0, so their number is the column count divided by stride, rounded
  // up. With 10 columns and stride 3 they would be 0, 3, 6 and 9: (10 + 2) / 3 = 4, leaving 6
  // kept.
  EXPECT_EQ(kept, fireColumns - (fireColumns + stride - 1) / stride);
  for (int c = 0; c < fireColumns; ++c)
    for (int r = 0; r < fireRows; ++r)
      if (r != fireSeedRow) {
        ASSERT_EQ(fireCell(c, r), 0) << c << "," << r;
      }
}

INSTANTIATE_TEST_SUITE_P(Strides, SeedFire, ::testing::Values(1, 2, 3, 4),
                         [](const auto& info) { return "Stride" + std::to_string(info.param); });

TEST_F(FireTest, DrawFireDoublesColumns1To160AndRows0To92FromScreenRow10) {
  // Cell (c, r) covers the two-by-two block at x = 2(c - 1), y = 10 + 2r, so (160, 92) lands at
  // (318, 194). The fill of 3 marks pixels that were never written.
  std::memset(VSCREEN, 3, vscreenBytes);
  clearFire();
  fireCell(1, 0) = 9;
  fireCell(160, 92) = 33;
  fireCell(0, 0) = 50;   // a neighbour column, never drawn
  fireCell(5, 93) = 50;  // below the drawn rows
  drawFire();
  auto at = [](int x, int y) { return VSCREEN[y * 320 + x]; };
  for (int y : {10, 11})
    for (int x : {0, 1}) EXPECT_EQ(at(x, y), 9);
  // A cold cell is drawn as 0 and not skipped, so it replaces the 3.
  EXPECT_EQ(at(2, 10), 0);
  for (int y : {194, 195})
    for (int x : {318, 319}) EXPECT_EQ(at(x, y), 33);
  for (int x = 0; x < 320; ++x) {
    for (int y = 0; y < 10; ++y) ASSERT_EQ(at(x, y), 3) << x << "," << y;
    // Row 93 would land at y = 196, so its heat of 50 would show up here if it were drawn.
    for (int y = 196; y < 240; ++y) ASSERT_EQ(at(x, y), 3) << x << "," << y;
  }
}

TEST_F(FireTest, Heat200UnderTheLogoAtIntensity100ShowsAsColour44) {
  // Even heat makes every drawn pixel 200 before the glow, so any other value comes from the logo.
  // 200 + 100 = 300, which leaves 44 in a byte.
  std::memset(fireBuffer, 200, sizeof fireBuffer);
  drawFire();
  logoIntensity = 100;
  glowLogo();
  const int width = imageWidth(teamLogoMask), height = imageHeight(teamLogoMask);
  const int left = (320 - width) / 2, top = (200 - height) / 2;
  ASSERT_EQ(left, 65);
  ASSERT_EQ(top, 83);
  const std::uint8_t* mask = imagePixels(teamLogoMask);
  int lit = 0;
  for (int y = 10; y < 196; ++y)
    for (int x = 0; x < 320; ++x) {
      const int j = x - left, i = y - top;
      // The bounds are tested before the mask is indexed, since j and i are negative left of and
      // above the logo.
      const bool underLogo = j >= 0 && j < width && i >= 0 && i < height && mask[i * width + j] != 0;
      ASSERT_EQ(VSCREEN[y * 320 + x], underLogo ? 44 : 200) << x << "," << y;
      lit += underLogo;
    }
  // With an empty mask the loop above would pass without testing the glow at all.
  EXPECT_GT(lit, 0);
}

// What each presentation of a run showed: the logo's intensity, and whether
// the seed row was burning (it is cleared throughout the dying phase).
struct FirePass {
  int intensity;
  bool seeded;
  bool black;
};

struct FireRun {
  const char* name;
  int spaceFromPass;  // -1: never
  int burningPasses;
};

// TitleTest already derives from the gtest fixture, so only the parameter interface is added.
// Inside velmora, plain testing means velmora::testing, hence the leading :: for gtest's own
// names.
class FireSchedule : public testing::TitleTest, public ::testing::WithParamInterface<FireRun> {};

TEST_P(FireSchedule, BurnsUntilTheLogoHasFadedOrSpaceThenDies70Passes) {
  const FireRun& run = GetParam();
  std::vector<FirePass> passes;
  int polls = 0;
  machine.onPoll = [&](testing::TitleMachine&) {
    // This counts key polls, not passes; the two agree when each burning pass polls once, before
    // it presents. With 50, polls 0 to 49 find Space up and the next one holds it, giving 50
    // burning passes.
    if (run.spaceFromPass >= 0 && polls++ >= run.spaceFromPass) testing::holdKey(key::space, true);
  };
  machine.onPresent = [&](testing::TitleMachine&) {
    bool seeded = false, black = true;
    for (int c = 0; c < fireColumns; ++c) seeded |= fireCell(c, fireSeedRow) != 0;
    for (std::size_t i = 0; i < screenBytes; ++i) black &= videoMemory[i] == 0;
    passes.push_back({logoIntensity, seeded, black});
  };
  // The first burning pass is expected at 0, so the effect has to reset this value itself.
  logoIntensity = 37;  // left over from an earlier run cut short
  runFireEffect();

  // The seeded first frame, the burning passes, the dying passes.
  ASSERT_EQ(passes.size(), 1u + run.burningPasses + 70);
  std::vector<int> intensities;
  for (int n = 1; n <= run.burningPasses; ++n) {
    EXPECT_TRUE(passes[n].seeded) << "burning pass " << n - 1;
    intensities.push_back(passes[n].intensity);
  }
  std::vector<int> expected;
  // Passes 0 to 15 stay at 0, 16 to 115 climb from 1 to 100, and 116 to 215 fall from 99 to 0.
  // That makes the 216 passes of the run without keys; a run cut short by Space matches the start
  // of the same curve.
  for (int n = 0; n < run.burningPasses; ++n) expected.push_back(n <= 15 ? 0 : n <= 115 ? n - 15 : 215 - n);
  EXPECT_EQ(intensities, expected);
  for (std::size_t n = 1 + run.burningPasses; n < passes.size(); ++n) {
    EXPECT_FALSE(passes[n].seeded) << "dying pass " << n;
    // With no burning pass no heat has risen: the dying passes show black.
    if (run.burningPasses == 0) {
      EXPECT_TRUE(passes[n].black) << "dying pass " << n;
    }
  }
  // The effect must end with a black screen and the startup palette back in the DAC, whichever way
  // it was ended.
  for (std::size_t i = 0; i < screenBytes; ++i) ASSERT_EQ(VSCREEN[i], 0) << i;
  EXPECT_TRUE(testing::dacHolds(startupPalette, 256));
}

INSTANTIATE_TEST_SUITE_P(Keys, FireSchedule,
                         ::testing::Values(FireRun{"NoKeys", -1, 216}, FireRun{"SpaceFromTheStart", 0, 0},
                                           FireRun{"SpaceAtPass50", 50, 50}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velmora
