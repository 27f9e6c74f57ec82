// Loading a map file into the layers.
#include <gtest/gtest.h>

#include <fstream>

#include "assets/assets.h"
#include "platform/palette.h"
#include "platform/process.h"
#include "world/world_fixture.h"

namespace velmora {
namespace {

using MapLoading = testing::WorldTest;

TEST_F(MapLoading, BlocksLandInTheirArraysInFileOrder) {
  testing::MapFile map;
  map.setTileSolid(77, 5);
  map.setGround(30, 20, 9);
  map.setUpper(31, 20, 8);
  map.setItemWord(32, 20, 0x0207);
  map.setLayerValue(33, 20, 4);
  map.setExit(34, 20, 3);
  map.setExitTable(3, "maps.002", 120, 45);
  map.setBlocking(9, true);
  map.setPalette(2);
  map.bytes()[testing::MapFile::recordsAt + 5 * townspersonBytes + townspersonField::appearance] = 2;
  load(map);
  EXPECT_EQ(tileGraphics[77 * 256 + 100], 5);
  // Cells are stored column by column.
  EXPECT_EQ(groundLayer[30 * 200 + 20], 9);
  EXPECT_EQ(upperLayer[31 * 200 + 20], 8);
  EXPECT_EQ(itemLayer[(32 * 200 + 20) * 2], 7);
  EXPECT_EQ(itemLayer[(32 * 200 + 20) * 2 + 1], 2);
  // The townspeople layer lies between the item and the exit layers.
  EXPECT_EQ(townspeopleLayer[33 * 200 + 20], 4);
  EXPECT_EQ(exitLayer[34 * 200 + 20], 3);
  EXPECT_STREQ(exitMapNames + 3 * 20, "maps.002");
  // Destination columns come before the rows.
  EXPECT_EQ(readInt16(exitDestX + 6), 120);
  EXPECT_EQ(readInt16(exitDestY + 6), 45);
  EXPECT_EQ(tileAttributes[9], 1);
  EXPECT_EQ(townspeopleBlock[5 * townspersonBytes + townspersonField::appearance], 2);
  EXPECT_EQ(paletteSelector, 2);
}

TEST_F(MapLoading, ItemLayerHighByteIsIgnored) {
  testing::MapFile map;
  map.setItemWord(20, 12, 0x0103);
  load(map);
  EXPECT_EQ(itemAt(20, 12), 3);
}

TEST_F(MapLoading, AShortFileKeepsWhatItDoesNotReach) {
  testing::MapFile first;
  first.setGround(100, 100, 44);
  first.setPalette(3);
  load(first);
  testing::MapFile second(5, 6);
  second.write(folder / "short.map");
  std::filesystem::resize_file(folder / "short.map", 70000);  // tile art and 4,464 ground cells
  loadMap("short.map");
  EXPECT_EQ(tileGraphics[5 * 256], 10);  // the second map's floor art
  EXPECT_EQ(groundLayer[0], 6);          // inside the part that was read
  EXPECT_EQ(groundLayer[100 * 200 + 100], 44);
  EXPECT_EQ(paletteSelector, 3);
}

TEST_F(MapLoading, ScreenIsBlackWithTheMapsPaletteOnReturn) {
  std::memset(videoMemory, 9, screenBytes);
  testing::MapFile map;
  map.setPalette(2);
  load(map);
  for (std::size_t i = 0; i < screenBytes; ++i) ASSERT_EQ(videoMemory[i], 0);
  for (int i = 0; i < 768; ++i)
    ASSERT_EQ(dacEntries[i], i < 360 ? mapPalettes[1][i] : mapBasePalette[i]) << "byte " << i;
}

TEST_F(MapLoading, AMapNamingAPathIsNotOpened) {
  testing::MapFile map;
  map.write(folder / "maps.001");
  std::filesystem::create_directory(folder / "sub");
  map.write(folder / "sub" / "maps.002");
  // The fatal exit ends the process; in a test it unwinds as ProcessEnded.
  EXPECT_THROW(loadMap("sub/maps.002"), ProcessEnded);
  EXPECT_THROW(loadMap("../maps.001"), ProcessEnded);
  EXPECT_NO_THROW(loadMap("maps.001"));
}

}  // namespace
}  // namespace velmora
