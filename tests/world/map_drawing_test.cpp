// Composing the map view: animated ground, the upper layer's row rule, the
// scrolled copy into VSCREEN.
#include "world/map_drawing.h"

#include <gtest/gtest.h>

#include "world/world_fixture.h"

namespace velmora {
namespace {

using MapDrawing = testing::WorldTest;

// The composition pixel at the top-left of the hero's cell, tile (10, 7).
std::uint8_t heroCellPixel(int dx = 0, int dy = 0) { return VSCREEN2[(7 * 16 + dy) * 352 + 10 * 16 + dx]; }

TEST_F(MapDrawing, AnimatedGroundCyclesThroughFourConsecutiveTiles) {
  const struct {
    int stored;
    int shown[4];
  } cases[] = {{190, {190, 191, 192, 193}}, {254, {254, 255, 0, 1}}, {187, {187, 187, 187, 187}}};
  for (const auto& c : cases) {
    testing::MapFile map;
    for (int tile = 0; tile < 256; ++tile) map.setTileSolid(tile, tile == 0 ? 250 : tile);
    map.setGround(23, 15, c.stored);
    load(map);
    for (int frame = 0; frame < 4; ++frame) {
      animFrame = static_cast<std::uint8_t>(frame);
      drawGround();
      EXPECT_EQ(heroCellPixel(), c.shown[frame] == 0 ? 250 : c.shown[frame])
          << c.stored << " frame " << frame;
    }
  }
}

TEST_F(MapDrawing, UpperTileRowsDrawWholeOrNotByTheirFirstPixel) {
  testing::MapFile map;
  map.setTileSolid(1, 10);
  for (int x = 0; x < 16; ++x) {
    map.setTilePixel(50, x, 0, x == 0 ? 0 : 7);  // row 0: first pixel 0, the rest ink: skipped
    map.setTilePixel(50, x, 1, x == 3 ? 0 : 7);  // row 1: drawn, its 0 included
    map.setTilePixel(51, x, 5, x == 0 ? 0 : 9);  // every row of 51 starts with 0
  }
  map.setUpper(23, 15, 50);
  map.setUpper(24, 15, 51);
  load(map);
  drawGround();
  drawUpperLayer();
  EXPECT_EQ(heroCellPixel(5, 0), 10);  // row 0 left out although pixel 5 is ink
  EXPECT_EQ(heroCellPixel(5, 1), 7);
  EXPECT_EQ(heroCellPixel(3, 1), 0);   // a drawn row writes its zeros
  EXPECT_EQ(heroCellPixel(0, 2), 10);  // the empty rows of tile 50 start with 0 too
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x)
      ASSERT_EQ(heroCellPixel(16 + x, y), 10) << "tile 51 drew at " << x << "," << y;
}

TEST_F(MapDrawing, ScrollOffsetSixteenShowsTheViewOneCellOn) {
  testing::MapFile map;
  for (int tile = 1; tile <= 16; ++tile)
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) map.setTilePixel(tile, x, y, tile * 8 + x / 2 + y % 3);
  for (int column = 0; column < 240; ++column)
    for (int row = 0; row < 200; ++row) map.setGround(column, row, 1 + (column * 3 + row * 5) % 16);
  load(map);
  standAt(30, 20);
  drawGround();
  copyView(16, 0);
  const std::vector<std::uint8_t> shifted(VSCREEN + 4 * 320, VSCREEN + 196 * 320);
  standAt(31, 20);
  drawGround();
  copyView(0, 0);
  EXPECT_EQ(std::vector<std::uint8_t>(VSCREEN + 4 * 320, VSCREEN + 196 * 320), shifted);
}

TEST_F(MapDrawing, MapFramesNeverTouchTheTopAndBottomFourRows) {
  testing::MapFile map;
  load(map);
  std::memset(VSCREEN, 77, vscreenBytes);
  for (int dy : {-16, 0, 16}) {
    drawMapFrame(true, 0, dy);
    for (int x = 0; x < 320; ++x)
      for (int y : {0, 1, 2, 3, 196, 197, 198, 199}) {
        ASSERT_EQ(videoMemory[y * 320 + x], 0) << x << "," << y;
        ASSERT_EQ(VSCREEN[y * 320 + x], 77);
      }
  }
}

TEST_F(MapDrawing, CellsOutsideTheGridDrawBlack) {
  testing::MapFile map(1, 2, 0, 0, 239, 199);
  load(map);
  standAt(3, 2);  // the composition starts 7 columns and 5 rows outside the grid
  drawGround();
  drawUpperLayer();
  EXPECT_EQ(VSCREEN2[0], 0);
  EXPECT_EQ(VSCREEN2[(16 * 5) * 352 + 16 * 7], 10);  // cell (0, 0)
  EXPECT_EQ(VSCREEN2[(16 * 5 - 1) * 352 + 16 * 7], 0);
}

}  // namespace
}  // namespace velmora
