// The three data files empty, cut at every block boundary of their formats
// and longer than them: whatever a short read did not reach keeps what it
// held, bytes past the format are ignored, and a short map still plays.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "game/item_database.h"
#include "title/intro_tiles.h"
#include "world/map_drawing.h"
#include "world/movement.h"
#include "world/townspeople.h"
#include "world/world_fixture.h"

namespace velmora {
namespace {

using testing::MapFile;

void writeBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes, std::size_t size) {
  std::vector<std::uint8_t> file(bytes);
  file.resize(size, 0xEE);
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), file.size());
}

// The map as the file holds it: the twelve arrays in file order.
std::vector<std::uint8_t> currentMapBytes() {
  const std::pair<const void*, std::size_t> blocks[] = {
      {tileGraphics, sizeof tileGraphics},
      {groundLayer, sizeof groundLayer},
      {upperLayer, sizeof upperLayer},
      {itemLayer, sizeof itemLayer},
      {townspeopleLayer, sizeof townspeopleLayer},
      {exitLayer, sizeof exitLayer},
      {exitMapNames, sizeof exitMapNames},
      {exitDestX, sizeof exitDestX},
      {exitDestY, sizeof exitDestY},
      {tileAttributes, sizeof tileAttributes},
      {townspeopleBlock, sizeof townspeopleBlock},
      {&paletteSelector, sizeof paletteSelector},
  };
  std::vector<std::uint8_t> bytes;
  for (auto [array, size] : blocks) {
    const auto* start = static_cast<const std::uint8_t*>(array);
    bytes.insert(bytes.end(), start, start + size);
  }
  return bytes;
}

class ShortMap : public testing::WorldTest, public ::testing::WithParamInterface<std::size_t> {};

TEST_P(ShortMap, KeepsWhatItDoesNotReachAndStillPlays) {
  MapFile before(3, 4);
  before.addTownsperson({1, 30, 20, "Before"});
  before.setPalette(2);
  load(before);
  MapFile after(5, 6, 12, 9, 38, 28);
  after.addTownsperson({2, 25, 15, "After"});
  after.setExit(24, 15, 1);
  after.setExitTable(1, "maps.001", 20, 10);
  after.setPalette(3);
  const std::size_t size = GetParam();
  writeBytes(folder / "short", after.bytes(), size);
  loadMap("short");

  const std::size_t reached = std::min(size, MapFile::size);
  std::vector<std::uint8_t> expected(after.bytes().begin(), after.bytes().begin() + reached);
  expected.insert(expected.end(), before.bytes().begin() + reached, before.bytes().end());
  EXPECT_EQ(currentMapBytes(), expected);

  // The same bytes held in memory are placed as the file was read.
  load(before);
  std::vector<std::uint8_t> held(after.bytes());
  held.resize(size, 0xEE);
  placeMapBlocks(held.data(), held.size());
  EXPECT_EQ(currentMapBytes(), expected);

  // Whatever mix of the two maps it left, the world goes on safely.
  for (int pass = 0; pass < 60; ++pass) drawMapFrame(false, 0, 0);
  stepRight();
  stepDown();
  EXPECT_TRUE(insideGrid(heroColumn(), heroRow()));
}

// Every block boundary, one cut inside a block, and a file 100 bytes too long.
INSTANTIATE_TEST_SUITE_P(Boundaries, ShortMap,
                         ::testing::Values(mapBlock::tileGraphics, mapBlock::groundLayer,
                                           mapBlock::upperLayer, mapBlock::itemLayer,
                                           mapBlock::townspeopleLayer, mapBlock::exitLayer,
                                           mapBlock::exitMapNames, mapBlock::exitDestX, mapBlock::exitDestY,
                                           mapBlock::tileAttributes, mapBlock::townspeopleBlock,
                                           mapBlock::paletteSelector, 200001, mapFileBytes + 100),
                         [](const auto& info) { return std::to_string(info.param) + "Bytes"; });

class DataFile : public testing::WorldTest {};

TEST_F(DataFile, ItemTablesCutAtRecordBoundariesLeaveTheRestAsItWas) {
  std::vector<std::uint8_t> table(itemDatabaseBytes);
  for (std::size_t at = 0; at < table.size(); ++at) table[at] = static_cast<std::uint8_t>(at % 251 + 1);
  for (std::size_t size : {std::size_t{0}, itemRecordBytes, itemRecordBytes + 100, 150 * itemRecordBytes,
                           499 * itemRecordBytes, itemDatabaseBytes, itemDatabaseBytes + 500}) {
    SCOPED_TRACE(size);
    std::fill(std::begin(itemDatabase), std::end(itemDatabase), 0);
    writeBytes(folder / "items.dat", table, size);
    loadItemDatabase();
    const std::size_t reached = std::min(size, itemDatabaseBytes);
    EXPECT_TRUE(std::equal(itemDatabase, itemDatabase + reached, table.begin()));
    EXPECT_TRUE(
        std::all_of(itemDatabase + reached, std::end(itemDatabase), [](std::uint8_t b) { return b == 0; }));
  }
}

TEST_F(DataFile, IntroTilesCutAtTileBoundariesLeaveTheRestAsTheyWere) {
  constexpr std::size_t introBytes = introTileCount * tileBytes;
  std::vector<std::uint8_t> tiles(introBytes);
  for (std::size_t at = 0; at < tiles.size(); ++at) tiles[at] = static_cast<std::uint8_t>(at % 13 + 1);
  for (std::size_t size :
       {std::size_t{0}, tileBytes, 6 * tileBytes, 229 * tileBytes + 100, introBytes, introBytes + 1000}) {
    SCOPED_TRACE(size);
    std::fill(std::begin(tileGraphics), std::end(tileGraphics), 0xAA);
    writeBytes(folder / "intro.tdx", tiles, size);
    loadIntroTiles();
    // Tiles 230..255 are never touched, whatever the file's length.
    const std::size_t reached = std::min(size, introBytes);
    EXPECT_TRUE(std::equal(tileGraphics, tileGraphics + reached, tiles.begin()));
    EXPECT_TRUE(std::all_of(tileGraphics + reached, std::end(tileGraphics),
                            [](std::uint8_t b) { return b == 0xAA; }));
  }
}

}  // namespace
}  // namespace velmora
