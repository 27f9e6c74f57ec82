// Recordings: what a viewer of the GIF sees, frame by frame and in time, is
// what was on the display.
#include "pictures/gif_writer.h"

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/palette.h"
#include "sessions/key_script.h"
#include "support/png_reader.h"
#include "support/run_program.h"

namespace velmora {
namespace {

using testing::TemporaryFolder;

struct Shown {
  int delayCs;
  int left, top, width, height;
  std::vector<std::uint8_t> canvas;  // 320 x 200 RGB after this frame
};

// Plays the GIF the way a viewer does: every frame drawn over the last.
std::vector<Shown> play(const std::filesystem::path& path) {
  int fault = 0;
  GifFileType* gif = DGifOpenFileName(path.c_str(), &fault);
  EXPECT_NE(gif, nullptr) << GifErrorString(fault);
  std::vector<Shown> shown;
  if (gif == nullptr) return shown;
  EXPECT_EQ(DGifSlurp(gif), GIF_OK);
  std::vector<std::uint8_t> canvas(screenBytes * 3);
  for (int i = 0; i < gif->ImageCount; ++i) {
    const SavedImage& image = gif->SavedImages[i];
    const GifImageDesc& at = image.ImageDesc;
    const ColorMapObject* map = at.ColorMap ? at.ColorMap : gif->SColorMap;
    for (int y = 0; y < at.Height; ++y)
      for (int x = 0; x < at.Width; ++x) {
        const GifColorType colour = map->Colors[image.RasterBits[y * at.Width + x]];
        std::uint8_t* pixel = &canvas[((at.Top + y) * screenWidth + at.Left + x) * 3];
        pixel[0] = colour.Red, pixel[1] = colour.Green, pixel[2] = colour.Blue;
      }
    GraphicsControlBlock control{};
    DGifSavedExtensionToGCB(gif, i, &control);
    shown.push_back({control.DelayTime, at.Left, at.Top, at.Width, at.Height, canvas});
  }
  DGifCloseFile(gif, &fault);
  return shown;
}

class Recording : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(writer.open(path.string(), error)) << error;
    for (int i = 0; i < 256; ++i) setColour(dac, i, static_cast<std::uint8_t>(i / 4));
  }

  static void setColour(std::uint8_t* table, int index, std::uint8_t level) {
    table[index * 3] = table[index * 3 + 1] = table[index * 3 + 2] = level;
  }

  std::vector<Shown> finish(std::int64_t endUs) {
    EXPECT_TRUE(writer.finish(endUs, error)) << error;
    return play(path);
  }

  TemporaryFolder folder;
  std::filesystem::path path = folder / "run.gif";
  GifWriter writer;
  std::string error;
  std::uint8_t frame[screenBytes] = {};
  std::uint8_t dac[768] = {};
};

TEST_F(Recording, AFrameLastsUntilThePictureChangesFromTheFirstFrameOn) {
  // A recording that starts late in the run starts with its own first frame.
  writer.addFrame(frame, dac, 5000000);
  writer.addFrame(frame, dac, 5100000);  // the same picture again
  frame[0] = 9;
  writer.addFrame(frame, dac, 5200000);
  const auto shown = finish(5500000);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].delayCs, 20);
  EXPECT_EQ(shown[1].delayCs, 30);
}

TEST_F(Recording, OnlyTheChangedRectangleIsWrittenUnlessThePaletteChanged) {
  writer.addFrame(frame, dac, 0);
  frame[50 * screenWidth + 10] = 200;
  frame[60 * screenWidth + 30] = 200;
  writer.addFrame(frame, dac, 100000);
  setColour(dac, 200, 63);  // a fade step: same pixels, new colour
  writer.addFrame(frame, dac, 200000);
  const auto shown = finish(300000);
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ((std::vector<int>{shown[1].left, shown[1].top, shown[1].width, shown[1].height}),
            (std::vector<int>{10, 50, 21, 11}));
  EXPECT_EQ(shown[2].width, screenWidth);
  EXPECT_EQ(shown[2].height, screenHeight);
  const std::uint8_t* changed = &shown[2].canvas[(50 * screenWidth + 10) * 3];
  EXPECT_EQ(changed[0], 255) << "the new colour is in the picture";
  EXPECT_EQ(shown[1].canvas[(50 * screenWidth + 10) * 3], dacTo8Bit(200 / 4));
}

TEST_F(Recording, FramesTooShortForViewersAreDroppedWithoutLosingTime) {
  // A new picture at every 70 Hz refresh for two seconds, each lighting one
  // more pixel in a colour far from the black around it.
  constexpr std::uint8_t lit = 200;
  for (std::int64_t refresh = 0; refresh < 140; ++refresh) {
    frame[refresh] = lit;
    writer.addFrame(frame, dac, refreshStartUs(refresh));
  }
  const auto shown = finish(refreshStartUs(140));
  int total = 0;
  for (const Shown& one : shown) {
    EXPECT_GE(one.delayCs, 2);
    total += one.delayCs;
  }
  EXPECT_NEAR(total, 200, 1);
  EXPECT_EQ(shown.back().canvas[139 * 3], dacTo8Bit(lit / 4)) << "the last picture is shown";
  EXPECT_EQ(shown.back().canvas[140 * 3], 0) << "and nothing after it";
  EXPECT_GT(shown.size(), 60u);
}

TEST(HeadlessRecording, TheGifShowsWhatTheSnapshotsShowThroughFadesAndScrolls) {
  TemporaryFolder folder;
  // The fire, its fade and the credits' first lines, every second refresh.
  const std::int64_t moments[] = {40, 180, 288, 330, 420};
  std::vector<std::string> arguments = {"--data",          VELMORA_DATA_DIR,
                                        "--max-refreshes", "450",
                                        "--gif",           (folder / "run.gif").string(),
                                        "--gif-step",      "2"};
  for (std::int64_t refresh : moments) {
    arguments.push_back("--snap");
    arguments.push_back(std::to_string(refresh) + "=" +
                        (folder / (std::to_string(refresh) + ".png")).string());
  }
  const testing::ProgramRun run = testing::runHeadless(folder.path(), arguments);
  ASSERT_EQ(run.status, 124) << run.err;
  const auto shown = play(folder / "run.gif");
  ASSERT_FALSE(shown.empty());

  for (std::int64_t refresh : moments) {
    SCOPED_TRACE(refresh);
    // The frame on show in the middle of that refresh.
    const std::int64_t middleCs = (refreshStartUs(refresh) + 7000) / 10000;
    std::size_t index = 0;
    for (std::int64_t start = 0; index + 1 < shown.size() && start + shown[index].delayCs <= middleCs;
         ++index)
      start += shown[index].delayCs;
    const testing::RgbImage snap = testing::readRgbPng(folder / (std::to_string(refresh) + ".png"));
    ASSERT_EQ(snap.rgb.size(), shown[index].canvas.size());
    EXPECT_TRUE(snap.rgb == shown[index].canvas);
  }
}

}  // namespace
}  // namespace velmora
