#include "support/map_file.h"

#include <cstring>
#include <fstream>

namespace velmora::testing {

namespace {
std::size_t cell(int column, int row) { return static_cast<std::size_t>(column) * 200 + row; }
void put16(std::uint8_t* at, int value) {
  at[0] = static_cast<std::uint8_t>(value & 0xFF);
  at[1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}
}  // namespace

MapFile::MapFile(int floorTile, int wallTile, int left, int top, int right, int bottom) : data(size, 0) {
  for (int column = 0; column < 240; ++column)
    for (int row = 0; row < 200; ++row) {
      const bool inside = column >= left && column <= right && row >= top && row <= bottom;
      data[groundAt + cell(column, row)] = static_cast<std::uint8_t>(inside ? floorTile : wallTile);
    }
  setBlocking(wallTile, true);
  setTileSolid(floorTile, 10);
  setTileSolid(wallTile, 20);
  setPalette(1);
}

void MapFile::setGround(int column, int row, int tile) { data[groundAt + cell(column, row)] = tile; }
void MapFile::setUpper(int column, int row, int tile) { data[upperAt + cell(column, row)] = tile; }
void MapFile::setItemWord(int column, int row, int word) { put16(&data[itemAt + 2 * cell(column, row)], word); }
void MapFile::setLayerValue(int column, int row, int value) { data[townspeopleAt + cell(column, row)] = value; }
void MapFile::setExit(int column, int row, int exit) { data[exitAt + cell(column, row)] = exit; }

void MapFile::setExitTable(int exit, const std::string& name, int x, int y) {
  std::memset(&data[exitNamesAt + exit * 20], 0, 20);
  std::memcpy(&data[exitNamesAt + exit * 20], name.data(), std::min<std::size_t>(name.size(), 20));
  put16(&data[exitDestXAt + exit * 2], x);
  put16(&data[exitDestYAt + exit * 2], y);
}

void MapFile::setBlocking(int tile, bool blocking) { data[attributesAt + tile] = blocking ? 1 : 0; }

void MapFile::addTownsperson(const TownspersonFixture& person) {
  std::uint8_t* record = &data[recordsAt + person.number * 2026];
  std::memset(record, 0, 2026);
  std::memcpy(record, person.message.data(), std::min<std::size_t>(person.message.size(), 2004));
  put16(record + 2008, person.column);
  put16(record + 2010, person.row);
  record[2013] = person.stationary ? 1 : 0;
  record[2014] = static_cast<std::uint8_t>(person.frame);
  record[2015] = static_cast<std::uint8_t>(person.facing);
  record[2016] = static_cast<std::uint8_t>(person.stepCounter);
  record[2017] = static_cast<std::uint8_t>(person.appearance);
  if (person.column >= 0 && person.column < 240 && person.row >= 0 && person.row < 200)
    setLayerValue(person.column, person.row, person.number);
}

void MapFile::setPalette(int selector) { data[paletteAt] = static_cast<std::uint8_t>(selector); }

void MapFile::setTileSolid(int tile, int value) { std::memset(&data[tileGraphicsAt + tile * 256], value, 256); }

void MapFile::setTilePixel(int tile, int x, int y, int value) { data[tileGraphicsAt + tile * 256 + y * 16 + x] = value; }

void MapFile::write(const std::filesystem::path& path) const {
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
}

}  // namespace velmora::testing
