// A map refused as a player sees it: after the title and the boxes, the exit
// under the hero leads outside the grid; the program shuts down, prints one
// line naming the file and the fault, and ends with status 1 in text mode.
#include <gtest/gtest.h>

#include "support/map_file.h"
#include "support/run_program.h"

namespace velmora {
namespace {

TEST(RefusedMap, AnExitOutsideTheGridEndsTheProgramWithOneLine) {
  testing::TemporaryFolder folder;
  testing::writeSmallWorld(folder);
  testing::MapFile map;
  map.setExit(23, 15, 2);  // the first map's start cell
  map.setExitTable(2, "maps.002", 23, 200);
  map.write(folder / "maps.001");
  folder.write("keys", "1 down Space\n1 down Enter\n");
  const auto run = testing::runHeadless(folder.path(), {"--keys", "keys", "--trace", "trace.csv"});
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_TRUE(run.out.ends_with(
      "Installed kb\nmaps.001: exit 2 leads to column 23, row 200, outside the 240 x 200 map\n"))
      << run.out;
  const std::string trace = testing::readWholeFile(folder / "trace.csv");
  EXPECT_NE(trace.rfind(",text,"), std::string::npos);
  EXPECT_GT(trace.rfind(",text,"), trace.rfind(",13h,"));
}

}  // namespace
}  // namespace velmora
