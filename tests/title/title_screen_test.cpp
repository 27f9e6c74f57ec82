// The title screen: its panel format, the band tiles it loads, the pulse of
// its twelve lines and the rule that Enter waits for the line to fade out.
#include "title/title_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "assets/assets.h"
#include "platform/frame_buffers.h"
#include "platform/process.h"
#include "title/intro_tiles.h"
#include "title/run_length_image.h"
#include "title/title_sequence.h"
#include "title_harness.h"
#include "world/map.h"

namespace velmora {
namespace {

using TitleScreen = testing::TitleTest;

struct RunLengthCase {
  const char* name;
  std::vector<std::uint8_t> data;  // two rows of width 6
  std::vector<std::uint8_t> rows;  // screen x 10..17 of rows 20 and 21; 9 is untouched
};

class RunLengthImage : public testing::TitleTest, public ::testing::WithParamInterface<RunLengthCase> {};

TEST_P(RunLengthImage, DrawsLiteralRunsLeavesSkipsAndCutsAtTheWidth) {
  const RunLengthCase& image = GetParam();
  std::memset(VSCREEN, 9, vscreenBytes);
  drawRunLengthImage(image.data.data(), image.data.size(), 6, 2, 10, 20);
  std::vector<std::uint8_t> shown;
  for (int y = 20; y <= 21; ++y)
    for (int x = 10; x <= 17; ++x) shown.push_back(VSCREEN[y * 320 + x]);
  EXPECT_EQ(shown, image.rows);
  for (int x = 0; x < 320; ++x) {
    ASSERT_EQ(VSCREEN[19 * 320 + x], 9) << x;
    ASSERT_EQ(VSCREEN[22 * 320 + x], 9) << x;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, RunLengthImage,
    ::testing::Values(
        RunLengthCase{"Literal",
                      {6, 1, 2, 3, 4, 5, 6, 6, 7, 7, 7, 7, 7, 7},
                      {1, 2, 3, 4, 5, 6, 9, 9, 7, 7, 7, 7, 7, 7, 9, 9}},
        RunLengthCase{"SkipBetweenLiterals",
                      {2, 1, 2, 2, 2, 3, 4, 1, 5, 5},
                      {1, 2, 9, 9, 3, 4, 9, 9, 5, 9, 9, 9, 9, 9, 9, 9}},
        RunLengthCase{
            "LeadingSkip", {0, 3, 3, 4, 5, 6, 0, 6}, {9, 9, 9, 4, 5, 6, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9}},
        // The overlong runs end their row; the next row starts after their bytes.
        RunLengthCase{"LiteralPastTheWidth",
                      {8, 1, 2, 3, 4, 5, 6, 7, 8, 1, 5, 5},
                      {1, 2, 3, 4, 5, 6, 9, 9, 5, 9, 9, 9, 9, 9, 9, 9}},
        RunLengthCase{
            "SkipPastTheWidth", {2, 1, 2, 9, 1, 5, 5}, {1, 2, 9, 9, 9, 9, 9, 9, 5, 9, 9, 9, 9, 9, 9, 9}},
        RunLengthCase{"DataEndsEarly", {6, 1, 2, 3}, {1, 2, 3, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TitleScreen, IntroTilesFillTiles0To229AndAShortFileLeavesTheRest) {
  std::memset(tileGraphics, 0xEE, sizeof tileGraphics);
  loadIntroTiles();
  EXPECT_EQ(tileGraphics[0], 1);
  EXPECT_EQ(tileGraphics[229 * 256 + 255], 230);
  EXPECT_EQ(tileGraphics[230 * 256], 0xEE);

  std::memset(tileGraphics, 0xEE, sizeof tileGraphics);
  folder.write("intro.tdx", std::string(300, '\x05'));
  loadIntroTiles();
  EXPECT_EQ(tileGraphics[255], 5);
  EXPECT_EQ(tileGraphics[256 + 43], 5);
  EXPECT_EQ(tileGraphics[256 + 44], 0xEE);
  EXPECT_EQ(tileGraphics[2 * 256], 0xEE);
}

TEST_F(TitleScreen, WithoutIntroTilesTheProgramEndsWithFilesAreMissing) {
  std::filesystem::remove(folder / "intro.tdx");
  try {
    runTitleScreen();
    FAIL() << "the title screen ran without its tiles";
  } catch (const ProcessEnded& ended) {
    EXPECT_EQ(ended.status, 1);
  }
  EXPECT_EQ(machine.console, "Files are missing!!\n");
  EXPECT_EQ(VSCREEN, nullptr);  // shut down first
}

// The frames of each title line: a new line shows as a change in the rows it
// is drawn in. Adjacent lines all differ.
std::vector<int> framesPerLine(const std::vector<std::uint32_t>& lineHashes) {
  std::vector<int> runs;
  for (std::size_t i = 0; i < lineHashes.size(); ++i)
    if (i == 0 || lineHashes[i] != lineHashes[i - 1])
      runs.push_back(1);
    else
      ++runs.back();
  return runs;
}

std::uint32_t lineRowsHash() {
  std::uint32_t hash = 2166136261u;
  for (std::size_t i = 104 * 320; i < 136 * 320; ++i) hash = (hash ^ videoMemory[i]) * 16777619u;
  return hash;
}

struct EnterCase {
  const char* name;
  int enterFrame;  // the frame during which Enter is held; -1: never
  int lines;
  bool done;
};

class TitleEnter : public testing::TitleTest, public ::testing::WithParamInterface<EnterCase> {};

TEST_P(TitleEnter, LinesPulse125Then126FramesAndEnterEndsOnlyAfterAFadeOut) {
  const EnterCase& enter = GetParam();
  std::vector<std::uint32_t> hashes;
  std::vector<int> greys;
  machine.onPoll = [&](testing::TitleMachine&) {
    testing::holdKey(key::enter, static_cast<int>(hashes.size()) == enter.enterFrame);
  };
  machine.onPresent = [&](testing::TitleMachine&) {
    hashes.push_back(lineRowsHash());
    greys.push_back(dacEntries[255 * 3]);
  };
  runTitleScreen();

  std::vector<int> expected(enter.lines, 126);
  expected[0] = 125;
  EXPECT_EQ(framesPerLine(hashes), expected);
  EXPECT_EQ(titleDone, enter.done ? 1 : 0);
  // Each line fades in from black to white and out again in colour 255.
  ASSERT_GE(greys.size(), 125u);
  EXPECT_EQ(greys[0], 0);
  EXPECT_EQ(greys[1], 2);
  EXPECT_EQ(greys[62], 63);
  EXPECT_EQ(greys[124], 1);
  if (greys.size() > 125) {
    EXPECT_EQ(greys[125], 0);  // the next line starts dark
  }
  // The fade to black, then a cleared display.
  EXPECT_TRUE(std::all_of(dacEntries, dacEntries + 768, [](std::uint8_t c) { return c == 0; }));
  EXPECT_TRUE(std::all_of(videoMemory, videoMemory + screenBytes, [](std::uint8_t c) { return c == 0; }));
}

INSTANTIATE_TEST_SUITE_P(Keys, TitleEnter,
                         ::testing::Values(EnterCase{"Never", -1, 12, false},
                                           EnterCase{"OnTheFirstFrame", 0, 1, true},
                                           EnterCase{"OnTheLastFrameOfLine0", 124, 1, true},
                                           EnterCase{"OnTheFirstFrameOfLine1", 125, 2, true},
                                           EnterCase{"DuringLine11", 1500, 12, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TitleScreen, TheBandScrollsLeftOnePixelPerFrameBehindThePanelLettering) {
  // Where the panel leaves the band visible, found by drawing it over a mark.
  std::memset(VSCREEN, 0xEE, vscreenBytes);
  drawRunLengthImage(titlePanel, titlePanelSize, titlePanelWidth, titlePanelRows, 32, 32);
  std::vector<int> seeThrough;
  for (int y = 40; y < 88; ++y)
    for (int x = 32; x < 284; ++x)
      if (VSCREEN[y * 320 + x] == 0xEE) seeThrough.push_back(y * 320 + x);
  ASSERT_FALSE(seeThrough.empty());
  std::memset(VSCREEN, 0, vscreenBytes);

  int frame = 0, wrong = 0;
  machine.onPresent = [&](testing::TitleMachine&) {
    // From the second frame on the panel rests at row 32. The test's tile t
    // is all t + 1: even tile columns show tiles 0, 2, 4, odd ones 1, 3, 5.
    if (frame > 0 && frame < 200)
      for (int at : seeThrough) {
        const int x = at % 320 - 32 + frame % 32, y = at / 320 - 40;
        const int tile = (y / 16) * 2 + (x / 16) % 2;
        wrong += videoMemory[at] != tile + 1;
      }
    if (++frame == 200) testing::holdKey(key::enter, true);
  };
  runTitleScreen();
  EXPECT_EQ(wrong, 0);
}

}  // namespace
}  // namespace velmora
