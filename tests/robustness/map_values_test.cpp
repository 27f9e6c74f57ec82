// Map values outside the format, and maps that bring the hero to the edge of
// the grid or beyond it: each either plays safely or is refused with one line.
#include <gtest/gtest.h>

#include "assets/assets.h"
#include "game/party.h"
#include "platform/palette.h"
#include "platform/process.h"
#include "world/interaction.h"
#include "world/map_drawing.h"
#include "world/movement.h"
#include "world/townspeople.h"
#include "world/transitions.h"
#include "world/world_fixture.h"

namespace velmora {
namespace {

using testing::MapFile;

class MapValues : public testing::WorldTest {};

TEST_F(MapValues, PaletteSelectorsOutsideOneToThreeColourTheMapWithPaletteOne) {
  const struct { int selector, palette; } cases[] = {{0, 1}, {2, 2}, {4, 1}, {255, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.selector);
    MapFile map;
    map.setPalette(c.selector);
    load(map);
    EXPECT_TRUE(std::equal(dacEntries, dacEntries + 360, mapPalettes[c.palette - 1]));
  }
}

TEST_F(MapValues, ExitNumbersAboveNineAreNoExit) {
  MapFile map;
  for (int exit : {10, 99, 128, 255}) map.setExit(20 + exit % 16, 12, exit);
  map.setExitTable(9, "maps.002", 30, 20);  // the last table entry, right before the names end
  load(map);
  for (int exit : {10, 99, 128, 255}) {
    standAt(20 + exit % 16, 12);
    checkExit();
    EXPECT_EQ(machine.presents, 0) << exit;
    EXPECT_EQ(heroColumn(), 20 + exit % 16);
  }
}

struct Destination {
  const char* name;
  int column, row;
  const char* message;  // nullptr: the hero arrives
};

class ExitDestination : public MapValues, public ::testing::WithParamInterface<Destination> {};

TEST_P(ExitDestination, OutsideTheGridIsRefusedWithOneLineInsideItPlays) {
  const Destination& d = GetParam();
  MapFile map(1, 2, 0, 0, 239, 199);
  map.setGround(100, 100, 2);  // a wall, inside the grid
  map.setExit(24, 15, 3);
  map.setExitTable(3, "maps.001", d.column, d.row);
  load(map);
  standAt(24, 15);
  if (d.message != nullptr) {
    try {
      checkExit();
      FAIL() << "the exit was taken";
    } catch (const ProcessEnded& ended) {
      EXPECT_EQ(ended.status, 1);
    }
    EXPECT_EQ(machine.console, d.message);
    EXPECT_EQ(machine.mode, DisplayMode::text);
    EXPECT_FALSE(keyboardInstalled());
    return;
  }
  checkExit();
  EXPECT_EQ(heroColumn(), d.column);
  EXPECT_EQ(heroRow(), d.row);
  // Off a wall or along the edge, the hero walks where the grid lets him and
  // never beyond it.
  for (auto step : {stepRight, stepDown, stepLeft, stepLeft, stepUp, stepUp}) {
    step();
    interact();
    talkToTownsperson();
    ASSERT_TRUE(insideGrid(heroColumn(), heroRow()));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cells, ExitDestination,
    ::testing::Values(
        Destination{"OnAWall", 100, 100, nullptr}, Destination{"TopLeftCorner", 0, 0, nullptr},
        Destination{"BottomRightCorner", 239, 199, nullptr},
        Destination{"PastTheRightEdge", 240, 10,
                    "maps.001: exit 3 leads to column 240, row 10, outside the 240 x 200 map\n"},
        Destination{"AboveTheTop", 10, -1,
                    "maps.001: exit 3 leads to column 10, row -1, outside the 240 x 200 map\n"},
        Destination{"FarOut", -32768, 32767,
                    "maps.001: exit 3 leads to column -32768, row 32767, outside the 240 x 200 map\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MapValues, AHeroAtTheGridsEdgeSeesBlackBeyondItAndCannotStepThere) {
  MapFile map(1, 2, 0, 0, 239, 199);  // no walls: only the grid's end stops the hero
  map.addTownsperson({1, 1, 0, "At the edge"});
  load(map);
  standAt(0, 0);
  drawMapFrame(false, 0, 0);
  // Screen rows 4..195 show the composition: cells left of and above the grid
  // are black, map cell (2, 2) is floor.
  EXPECT_EQ(VSCREEN[4 * 320], 0);
  EXPECT_EQ(VSCREEN[132 * 320 + 176], 10);
  for (auto step : {stepUp, stepLeft}) {
    step();
    EXPECT_EQ(heroColumn(), 0);
    EXPECT_EQ(heroRow(), 0);
  }
  // The townsperson beside the corner walks, but never off the grid and
  // never out of the layer.
  for (int frame = 0; frame < 48 * 8; ++frame) drawMapFrame(false, 0, 0);
  int found = 0;
  for (std::size_t cell = 0; cell < mapCells; ++cell) found += townspeopleLayer[cell] == 1;
  EXPECT_EQ(found, 1);
}

}  // namespace
}  // namespace velmora
