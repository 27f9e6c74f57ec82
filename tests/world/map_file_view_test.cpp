// Reading a map file in place: each block where the game's loader finds it,
// and every read that falls outside a table or the grid reads as nothing
// rather than as the neighbouring block's bytes.
#include "world/map_file_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/map_file.h"

namespace velmora {
namespace {

using testing::MapFile;

TEST(MapFileView, OnlyAWholeMapFileHasAView) {
  const std::vector<std::uint8_t> bytes(mapFileBytes + 1, 0);
  for (const std::size_t size : {std::size_t{0}, mapFileBytes - 1, mapFileBytes + 1})
    EXPECT_FALSE(MapFileView::over(bytes.data(), size)) << size << " bytes";
  EXPECT_FALSE(MapFileView::over(nullptr, mapFileBytes));
  const auto view = MapFileView::over(bytes.data(), mapFileBytes);
  ASSERT_TRUE(view);
  EXPECT_EQ(view->bytes(), bytes.data()) << "read in place, not copied";
}

// Each layer at a cell and its neighbours: column by column, so (c + 1, r) is
// 200 cells on and (c, r + 1) the next.
TEST(MapFileView, ReadsEachLayerAtItsCell) {
  MapFile map;
  map.setGround(30, 20, 7);
  map.setGround(31, 20, 8);
  map.setGround(30, 21, 9);
  map.setUpper(30, 20, 11);
  map.setItemWord(30, 20, 0x1234);
  map.setLayerValue(30, 20, 5);
  map.setExit(30, 20, 3);
  const auto view = map.view();
  ASSERT_TRUE(view);
  EXPECT_EQ(view->ground(30, 20), 7);
  EXPECT_EQ(view->ground(31, 20), 8);
  EXPECT_EQ(view->ground(30, 21), 9);
  EXPECT_EQ(view->upper(30, 20), 11);
  EXPECT_EQ(view->upper(31, 20), 0);
  EXPECT_EQ(view->itemWord(30, 20), 0x1234) << "low byte first";
  EXPECT_EQ(view->itemWord(30, 21), 0);
  EXPECT_EQ(view->townsperson(30, 20), 5);
  EXPECT_EQ(view->exit(30, 20), 3);
  EXPECT_EQ(view->exit(29, 20), 0);
}

// Unchecked, a cell past the last column would be the first cell of the next
// block and a cell before the first the last bytes of the one before.
TEST(MapFileView, CellsOutsideTheGridAreEmptyAndBlock) {
  MapFile map(1, 2);
  for (int column : {0, mapColumns - 1})
    for (int row : {0, mapRows - 1}) {
      map.setGround(column, row, 3);
      map.setUpper(column, row, 3);
      map.setItemWord(column, row, 3);
      map.setLayerValue(column, row, 3);
      map.setExit(column, row, 3);
    }
  map.setTileSolid(255, 3);
  map.setBlocking(0, false);
  map.bytes()[mapBlock::exitMapNames] = 3;
  const auto view = map.view();
  ASSERT_TRUE(view);
  struct Outside {
    int column, row;
  };
  for (const Outside cell : {Outside{mapColumns, 0}, {-1, mapRows - 1}, {0, -1}, {0, mapRows}, {-1, -1}}) {
    const std::string at = std::to_string(cell.column) + "," + std::to_string(cell.row);
    EXPECT_EQ(view->ground(cell.column, cell.row), 0) << at;
    EXPECT_EQ(view->upper(cell.column, cell.row), 0) << at;
    EXPECT_EQ(view->itemWord(cell.column, cell.row), 0) << at;
    EXPECT_EQ(view->townsperson(cell.column, cell.row), 0) << at;
    EXPECT_EQ(view->exit(cell.column, cell.row), 0) << at;
    EXPECT_TRUE(view->blocks(cell.column, cell.row)) << at << ": ground 0 is open, but off the grid";
  }
}

TEST(MapFileView, ReadsTheTileBlocksAndThePalette) {
  MapFile map(1, 2);
  map.setTilePixel(200, 15, 15, 77);
  map.setTilePixel(200, 0, 0, 66);
  map.setPalette(3);
  const auto view = map.view();
  ASSERT_TRUE(view);
  EXPECT_EQ(view->tilePixels(200)[0], 66);
  EXPECT_EQ(view->tilePixels(200)[tileBytes - 1], 77) << "the bottom-right pixel";
  EXPECT_EQ(view->tilePixels(1)[0], 10);
  EXPECT_EQ(view->tileAttribute(2), 1);
  EXPECT_EQ(view->tileAttribute(1), 0);
  EXPECT_TRUE(view->blocks(0, 0)) << "the wall ring";
  EXPECT_FALSE(view->blocks(20, 15)) << "the floor";
  EXPECT_EQ(view->paletteSelector(), 3);
}

// The names the game opens: up to the NUL, and one that fills all 20 bytes
// cut to 19, as the exit's load cuts it.
TEST(MapFileView, ReadsTheExitTablesAndNothingPastThem) {
  MapFile map;
  map.setExitTable(1, "maps.002", 12, -3);
  map.setExitTable(9, std::string(exitNameBytes, 'n'), 238, 199);
  map.setExitTable(0, "unused", 1, 2);
  // What an unbounded entry 10 would read as its destination row: the first
  // tile attribute.
  map.setBlocking(0, true);
  const auto view = map.view();
  ASSERT_TRUE(view);
  EXPECT_EQ(view->exitMapName(1), "maps.002");
  EXPECT_EQ(view->exitDestX(1), 12);
  EXPECT_EQ(view->exitDestY(1), -3) << "signed";
  EXPECT_EQ(view->exitMapName(9), std::string(exitNameBytes - 1, 'n'));
  EXPECT_EQ(view->exitDestX(9), 238);
  EXPECT_EQ(view->exitDestY(9), 199);
  EXPECT_EQ(view->exitMapName(0), "unused") << "entry 0 is there, though no exit cell names it";
  EXPECT_EQ(view->exitMapName(2), "");
  // Entry 10 would be the first destination column; entry -1 would start at
  // the exit layer's 20th cell from its end.
  map.setExit(mapColumns - 1, mapRows - exitNameBytes, 'x');
  for (int exit : {-1, exitCount}) {
    EXPECT_EQ(view->exitMapName(exit), "") << "exit " << exit;
    EXPECT_EQ(view->exitDestX(exit), 0) << "exit " << exit;
    EXPECT_EQ(view->exitDestY(exit), 0) << "exit " << exit;
  }
}

TEST(MapFileView, FindsEachTownspersonRecordAndNoOther) {
  MapFile map;
  map.addTownsperson({7, 25, 12, "Good day.", 2, facingLeft});
  map.addTownsperson({largestTownsperson, 26, 13, "Last.", 1, facingUp});
  const auto view = map.view();
  ASSERT_TRUE(view);
  const std::uint8_t* record = view->townspersonRecord(7);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(readInt16(record + townspersonField::column), 25);
  EXPECT_EQ(readInt16(record + townspersonField::row), 12);
  EXPECT_EQ(record[townspersonField::appearance], 2);
  EXPECT_EQ(record[townspersonField::facing], facingLeft);
  EXPECT_EQ(fieldText(reinterpret_cast<const char*>(record + townspersonField::message),
                      townspersonField::messageBytes),
            "Good day.");
  const std::uint8_t* last = view->townspersonRecord(largestTownsperson);
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(readInt16(last + townspersonField::column), 26);
  EXPECT_EQ(view->townspersonRecord(0), view->bytes() + mapBlock::townspeopleBlock);
  EXPECT_EQ(view->townspersonRecord(-1), nullptr);
  EXPECT_EQ(view->townspersonRecord(townspeopleCount), nullptr) << "past the block lies the palette selector";
}

}  // namespace
}  // namespace velmora
