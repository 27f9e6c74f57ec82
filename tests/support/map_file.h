// Builds a map file in a test from a few lines of description: a grid of
// ground tiles, walls around a floor, items, exits, townspeople.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "world/map_file_layout.h"
#include "world/map_file_view.h"

namespace velmora::testing {

// A townsperson to place on a test map: its record's fields and its cell.
struct TownspersonFixture {
  int number;  // 1..29
  int column, row;
  std::string message;
  int appearance = 1;
  int facing = facingDown;
  bool stationary = false;
  int stepCounter = 0;
  int frame = 0;
};

class MapFile {
 public:
  // Where the blocks start, as the game's loader reads them.
  static constexpr std::size_t tileGraphicsAt = mapBlock::tileGraphics, groundAt = mapBlock::groundLayer,
                               upperAt = mapBlock::upperLayer, itemAt = mapBlock::itemLayer,
                               townspeopleAt = mapBlock::townspeopleLayer, exitAt = mapBlock::exitLayer,
                               exitNamesAt = mapBlock::exitMapNames, exitDestXAt = mapBlock::exitDestX,
                               exitDestYAt = mapBlock::exitDestY, attributesAt = mapBlock::tileAttributes,
                               recordsAt = mapBlock::townspeopleBlock, paletteAt = mapBlock::paletteSelector,
                               size = mapFileBytes;

  // Every cell is floorTile; the ring of cells outside the box from
  // (left, top) to (right, bottom) is wallTile, which blocks.
  MapFile(int floorTile = 1, int wallTile = 2, int left = 10, int top = 7, int right = 40, int bottom = 30);

  void setGround(int column, int row, int tile);
  void setUpper(int column, int row, int tile);
  void setItemWord(int column, int row, int word);
  void setLayerValue(int column, int row, int value);  // the townspeople layer
  void setExit(int column, int row, int exit);
  void setExitTable(int exit, const std::string& name, int x, int y);
  void setBlocking(int tile, bool blocking);
  void addTownsperson(const TownspersonFixture& person);  // record and layer
  void setPalette(int selector);
  // Tile n's pixels all value, or a pattern that tells rows apart.
  void setTileSolid(int tile, int value);
  void setTilePixel(int tile, int x, int y, int value);

  std::vector<std::uint8_t>& bytes() { return data; }
  // The file as the game's start and the tools read it; none once bytes()
  // has been cut or grown.
  std::optional<MapFileView> view() const { return MapFileView::over(data.data(), data.size()); }
  void write(const std::filesystem::path& path) const;

 private:
  std::vector<std::uint8_t> data;
};

}  // namespace velmora::testing
