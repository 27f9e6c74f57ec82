// DAC loads and the fades to black.
#include "platform/palette.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "support/recording_machine.h"

namespace velmora {
namespace {

// Loads palettes and runs both fades, comparing the DAC with tables of 768 bytes, three for each
// of 256 entries. The recording machine copies the DAC at each retrace wait, so a fade can be
// checked step by step after it has finished. The component is a plain function pointer, so a
// lambda passed here cannot capture.
std::array<std::uint8_t, 768> paletteOf(std::uint8_t (*component)(int entry, int channel)) {
  std::array<std::uint8_t, 768> table;
  for (int i = 0; i < 768; ++i) table[i] = component(i / 3, i % 3);
  return table;
}

bool allBlack(const std::uint8_t* dac) {
  return std::all_of(dac, dac + 768, [](std::uint8_t c) { return c == 0; });
}

TEST(Palette, Load120KeepsEntries120To255) {
  testing::RecordingMachine machine;
  const auto first = paletteOf([](int entry, int channel) { return std::uint8_t((entry + channel) % 64); });
  const auto second = paletteOf([](int, int) { return std::uint8_t(63); });
  loadPalette256(first.data());
  loadPalette120(second.data());
  // 120 entries of three bytes make 360, so byte 360 is the first that must keep its old value.
  for (int i = 0; i < 768; ++i) ASSERT_EQ(dacEntries[i], i < 360 ? 63 : first[i]) << "byte " << i;
  const DacColour colour = getDacEntry(200);
  EXPECT_EQ(colour.red, first[600]);
  EXPECT_EQ(colour.blue, first[602]);
}

struct FadeCase {
  const char* name;
  std::uint8_t brightest;
  bool slow;
};

class Fade : public ::testing::TestWithParam<FadeCase> {};

TEST_P(Fade, DarkensOneStepPerRetraceUntilBlack) {
  testing::RecordingMachine machine;
  const int brightest = GetParam().brightest;
  // Static so that the lambda below can read it without a capture.
  static int top;
  top = brightest;
  const auto start =
      paletteOf([](int entry, int channel) { return std::uint8_t((entry * 7 + channel * 13) % (top + 1)); });
  auto withTop = start;
  // Makes sure that at least one byte starts at the brightest value, whatever the formula yields;
  // the blackness check below depends on it.
  withTop[5] = static_cast<std::uint8_t>(brightest);
  loadPalette256(withTop.data());
  GetParam().slow ? fadeToBlack() : fadeToBlackFast();

  // The copy taken at wait k shows the DAC after k steps.
  ASSERT_EQ(machine.dacAtWaits.size(), 64u);
  for (int step = 0; step < 64; ++step) {
    const std::uint8_t* dac = machine.dacAtWaits[step].data();
    for (int i = 0; i < 768; ++i)
      ASSERT_EQ(dac[i], std::max(0, withTop[i] - step)) << "step " << step << " byte " << i;
    EXPECT_EQ(allBlack(dac), step >= brightest) << "step " << step;
  }
  EXPECT_TRUE(allBlack(dacEntries));
  // The slow fade pauses 64 times with an argument of 1; the fast one expects an empty list.
  EXPECT_EQ(machine.pauses, std::vector<std::uint32_t>(GetParam().slow ? 64 : 0, 1));
}

INSTANTIATE_TEST_SUITE_P(Fades, Fade,
                         ::testing::Values(FadeCase{"SlowFromWhite", 63, true},
                                           FadeCase{"FastFromWhite", 63, false},
                                           FadeCase{"SlowFromBrightest20", 20, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velmora
