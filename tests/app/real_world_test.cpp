// A walk through the game's own world in the headless runner: into the
// hero's home, a chest, a talk, out again and a signpost, as a player would.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <utility>
#include <vector>

#include "support/png_reader.h"
#include "support/run_program.h"

namespace velmora {
namespace {

using testing::readRgbPng;
using testing::TemporaryFolder;

std::string dacCrcAt(const std::string& trace, long refresh) {
  std::istringstream rows(trace);
  std::string row;
  const std::string prefix = std::to_string(refresh) + ",";
  while (std::getline(rows, row))
    if (row.rfind(prefix, 0) == 0) {
      std::istringstream fields(row);
      std::string field;
      for (int i = 0; i < 6; ++i) std::getline(fields, field, ',');
      return field;
    }
  return "";
}

// The text box interior, index 136 = (0, 0, 38) on the DAC.
bool textBoxShowing(const testing::RgbImage& frame) { return frame.count(0, 0, 154) > 5000; }

TEST(RealWorld, WalkingIntoTheHomeOpeningTheChestTalkingAndReadingTheSign) {
  const std::filesystem::path data = VELMORA_DATA_DIR;
  if (!std::filesystem::exists(data / "maps.001")) GTEST_SKIP() << "the world's maps are not built";
  TemporaryFolder folder;
  const auto run =
      testing::runHeadless(folder.path(), {"--data",          data.string(),
                                           "--keys",          VELMORA_TEST_SCRIPTS "/village_walk.keys",
                                           "--max-refreshes", "4000",
                                           "--trace",         (folder / "trace.csv").string(),
                                           "--snap",          "950=" + (folder / "home.png").string(),
                                           "--snap",          "1045=" + (folder / "found.png").string(),
                                           "--snap",          "1095=" + (folder / "opened.png").string(),
                                           "--snap",          "1290=" + (folder / "talk.png").string(),
                                           "--snap",          "1530=" + (folder / "back.png").string(),
                                           "--snap",          "1790=" + (folder / "sign.png").string()});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string trace = testing::readWholeFile(folder / "trace.csv");
  // The home is an interior on its own palette; the village comes back on its own.
  const std::string village = dacCrcAt(trace, 830), home = dacCrcAt(trace, 950), back = dacCrcAt(trace, 1530);
  ASSERT_FALSE(village.empty());
  EXPECT_NE(home, village);
  EXPECT_EQ(back, village);
  EXPECT_FALSE(textBoxShowing(readRgbPng(folder / "home.png")));
  EXPECT_TRUE(textBoxShowing(readRgbPng(folder / "found.png")));
  EXPECT_FALSE(textBoxShowing(readRgbPng(folder / "opened.png")));
  EXPECT_TRUE(textBoxShowing(readRgbPng(folder / "talk.png")));
  EXPECT_FALSE(textBoxShowing(readRgbPng(folder / "back.png")));
  EXPECT_TRUE(textBoxShowing(readRgbPng(folder / "sign.png")));
}

// Whether a rectangle of two frames differs: what a window shows there changed.
bool regionDiffers(const testing::RgbImage& a, const testing::RgbImage& b, int x0, int y0, int x1, int y1) {
  if (a.rgb.size() != b.rgb.size() || a.rgb.empty()) return false;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x)
      for (int c = 0; c < 3; ++c)
        if (a.rgb[(y * 320 + x) * 3 + c] != b.rgb[(y * 320 + x) * 3 + c]) return true;
  return false;
}

TEST(RealWorld, BuyingSellingUsingEquippingAndTheStatusPages) {
  const std::filesystem::path data = VELMORA_DATA_DIR;
  if (!std::filesystem::exists(data / "maps.003")) GTEST_SKIP() << "the world's maps are not built";
  TemporaryFolder folder;
  const std::vector<std::pair<int, std::string>> moments = {
      {1270, "list"},      {1350, "bought"},  {2790, "selling"}, {2870, "sold"},      {3340, "tonicUp"},
      {3400, "tonicUsed"}, {3710, "unarmed"}, {3880, "armed"},   {4200, "tobinPage"}, {4380, "mirethPage"},
  };
  std::vector<std::string> arguments = {
      "--data",          data.string(), "--seed", "3", "--keys", VELMORA_TEST_SCRIPTS "/shops_and_menu.keys",
      "--max-refreshes", "5000"};
  for (const auto& [refresh, name] : moments) {
    arguments.push_back("--snap");
    arguments.push_back(std::to_string(refresh) + "=" + (folder / (name + ".png")).string());
  }
  const auto run = testing::runHeadless(folder.path(), arguments);
  ASSERT_EQ(run.status, 0) << run.err;
  auto frame = [&](const std::string& name) { return readRgbPng(folder / (name + ".png")); };
  // The gold window beside the shop lists: the purchase and the sale change it.
  EXPECT_TRUE(regionDiffers(frame("list"), frame("bought"), 5, 82, 100, 98));
  EXPECT_TRUE(regionDiffers(frame("selling"), frame("sold"), 5, 82, 100, 98));
  // Mireth's summary line, and Tobin's weapon on his equipment page.
  EXPECT_TRUE(regionDiffers(frame("tonicUp"), frame("tonicUsed"), 10, 27, 209, 43));
  EXPECT_FALSE(regionDiffers(frame("tonicUp"), frame("tonicUsed"), 10, 7, 209, 23));
  EXPECT_TRUE(regionDiffers(frame("unarmed"), frame("armed"), 40, 30, 175, 50));
  // Two different status pages, each in its window.
  EXPECT_TRUE(textBoxShowing(frame("tobinPage")));
  EXPECT_TRUE(regionDiffers(frame("tobinPage"), frame("mirethPage"), 50, 40, 269, 160));
}

}  // namespace
}  // namespace velmora
