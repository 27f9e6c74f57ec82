/*
 * Builds a map as one zero-filled byte block of the full file size, which the setters patch at the
 * offsets of the layout and write saves as it stands. The constructor lays out a walled room
 * first, and later calls override single cells or table entries. Most values go in unchecked, so
 * that tests can describe broken maps too.
 */
#include "support/map_file.h"

#include <cstring>
#include <fstream>

namespace velmora::testing {

namespace {
// Negative values keep their 16-bit pattern: -1 is stored as 0xFFFF.
void put16(std::uint8_t* at, int value) { writeInt16(at, static_cast<std::int16_t>(value)); }
namespace f = townspersonField;
}  // namespace

MapFile::MapFile(int floorTile, int wallTile, int left, int top, int right, int bottom) : data(size, 0) {
  for (int column = 0; column < mapColumns; ++column)
    for (int row = 0; row < mapRows; ++row) {
      // The box includes its edges: with the defaults, columns 10 to 40 and rows 7 to 30 are
      // floor.
      const bool inside = column >= left && column <= right && row >= top && row <= bottom;
      data[groundAt + cellIndex(column, row)] = static_cast<std::uint8_t>(inside ? floorTile : wallTile);
    }
  setBlocking(wallTile, true);
  setTileSolid(floorTile, 10);
  setTileSolid(wallTile, 20);
  setPalette(1);
}

void MapFile::setGround(int column, int row, int tile) { data[groundAt + cellIndex(column, row)] = tile; }
void MapFile::setUpper(int column, int row, int tile) { data[upperAt + cellIndex(column, row)] = tile; }
void MapFile::setItemWord(int column, int row, int word) {
  // Items take two bytes per cell, so the cell index is doubled.
  put16(&data[itemAt + 2 * cellIndex(column, row)], word);
}
void MapFile::setLayerValue(int column, int row, int value) {
  data[townspeopleAt + cellIndex(column, row)] = value;
}
void MapFile::setExit(int column, int row, int exit) { data[exitAt + cellIndex(column, row)] = exit; }

void MapFile::setExitTable(int exit, const std::string& name, int x, int y) {
  char* field = reinterpret_cast<char*>(&data[exitNamesAt + exit * exitNameBytes]);
  std::memset(field, 0, exitNameBytes);
  // A longer name is cut to the field, and one that fills it exactly has no NUL after it.
  std::memcpy(field, name.data(), std::min<std::size_t>(name.size(), exitNameBytes));
  // The destinations are separate arrays of 16-bit values: exit 2 has its x at byte 4 of one and
  // its y at byte 4 of the other.
  put16(&data[exitDestXAt + exit * 2], x);
  put16(&data[exitDestYAt + exit * 2], y);
}

void MapFile::setBlocking(int tile, bool blocking) { data[attributesAt + tile] = blocking ? 1 : 0; }

void MapFile::addTownsperson(const TownspersonFixture& person) {
  std::uint8_t* record = &data[recordsAt + person.number * townspersonBytes];
  // Clearing first removes what an earlier call with the same number left, and ends a short
  // message with NULs.
  std::memset(record, 0, townspersonBytes);
  std::memcpy(record + f::message, person.message.data(), std::min(person.message.size(), f::messageBytes));
  put16(record + f::column, person.column);
  put16(record + f::row, person.row);
  record[f::stationary] = person.stationary ? 1 : 0;
  record[f::frame] = static_cast<std::uint8_t>(person.frame);
  record[f::facing] = static_cast<std::uint8_t>(person.facing);
  record[f::stepCounter] = static_cast<std::uint8_t>(person.stepCounter);
  record[f::appearance] = static_cast<std::uint8_t>(person.appearance);
  // Only a cell inside the grid has a place in the layer. A later person on the same cell replaces
  // the earlier number there, while both records remain.
  if (insideGrid(person.column, person.row)) setLayerValue(person.column, person.row, person.number);
}

void MapFile::setPalette(int selector) { data[paletteAt] = static_cast<std::uint8_t>(selector); }

void MapFile::setTileSolid(int tile, int value) {
  std::memset(&data[tileGraphicsAt + tile * tileBytes], value, tileBytes);
}

void MapFile::setTilePixel(int tile, int x, int y, int value) {
  // Pixels are stored row by row, one byte each.
  data[tileGraphicsAt + tile * tileBytes + y * tileSize + x] = value;
}

void MapFile::write(const std::filesystem::path& path) const {
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
}

}  // namespace velmora::testing
