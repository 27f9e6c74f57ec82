// Exits between maps, and maps coming back as stored.
#include "world/transitions.h"

#include <gtest/gtest.h>

#include "world/world_fixture.h"

namespace velmora {
namespace {

class Transitions : public testing::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    village.setExit(25, 15, 1);
    village.setExitTable(1, "maps.002", 30, 20);
    village.setExit(20, 20, 2);
    village.setExitTable(2, "maps.001", 35, 25);  // to another cell of its own map
    village.setGround(30, 10, 180);               // a chest with an item
    village.setItemWord(31, 10, 5);
    cave.setExit(30, 20, 1);  // the destination is itself an exit: a chain
    cave.setExitTable(1, "maps.003", 12, 12);
    cave.setPalette(3);
    village.write(folder / "maps.001");
    cave.write(folder / "maps.002");
    testing::MapFile(7, 8).write(folder / "maps.003");
    loadMap("maps.001");
  }
  testing::MapFile village, cave;
};

TEST_F(Transitions, NoExitUnderTheHeroDoesNothing) {
  standAt(24, 15);
  checkExit();
  EXPECT_EQ(machine.presents, 0);
  EXPECT_EQ(paletteSelector, 1);
}

TEST_F(Transitions, AnExitFadesLoadsAndShowsTheDestinationInOneFrame) {
  standAt(25, 15);
  checkExit();
  EXPECT_EQ(heroColumn(), 30);
  EXPECT_EQ(heroRow(), 20);
  EXPECT_EQ(paletteSelector, 3);
  // 64 fade steps, the black retrace, then one map frame; no fade-in.
  EXPECT_EQ(machine.refreshWaits, 64 + 1 + 1);
  EXPECT_EQ(machine.presents, 1);
  // The arrival cell is an exit of the new map: the next check goes on.
  checkExit();
  EXPECT_EQ(heroColumn(), 12);
  EXPECT_EQ(groundLayer[0], 8);
}

TEST_F(Transitions, LeavingAndComingBackRestoresTheMapAsStored) {
  groundLayer[cellIndex(30, 10)] = 181;  // the chest opened
  itemLayer[cellIndex(31, 10) * 2] = 0;  // the item taken
  standAt(20, 20);                       // the exit to another cell of the same map
  checkExit();
  EXPECT_EQ(heroColumn(), 35);
  EXPECT_EQ(heroRow(), 25);
  EXPECT_EQ(groundAt(30, 10), 180);
  EXPECT_EQ(itemAt(31, 10), 5);
}

TEST_F(Transitions, TheExitNameIsReadBoundedAndOnlyExitsOneToNineLead) {
  village.setExit(26, 15, 1);
  village.setExitTable(1, "maps.0020123456789XYZ", 30, 20);  // 20 bytes, no NUL: cut to 19
  village.setExit(27, 15, 12);
  village.write(folder / "maps.001");
  testing::MapFile().write(folder / "maps.0020123456789X");
  loadMap("maps.001");
  standAt(27, 15);
  checkExit();
  EXPECT_EQ(machine.presents, 0);
  standAt(26, 15);
  checkExit();
  EXPECT_EQ(heroColumn(), 30);
}

}  // namespace
}  // namespace velmora
