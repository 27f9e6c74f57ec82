// A walk through the game's own world in the headless runner: into the
// hero's home, a chest, a talk, out again and a signpost, as a player would.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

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
  const auto run = testing::runHeadless(
      folder.path(), {"--data", data.string(), "--keys", VELMORA_TEST_SCRIPTS "/village_walk.keys", "--max-refreshes",
                      "4000", "--trace", (folder / "trace.csv").string(), "--snap", "950=" + (folder / "home.png").string(),
                      "--snap", "1045=" + (folder / "found.png").string(), "--snap",
                      "1095=" + (folder / "opened.png").string(), "--snap", "1290=" + (folder / "talk.png").string(),
                      "--snap", "1530=" + (folder / "back.png").string(), "--snap",
                      "1790=" + (folder / "sign.png").string()});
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

}  // namespace
}  // namespace velmora
