// The current map: its tile art and five layers over a 240 x 200 grid stored
// column by column, the exit tables, the blocking attributes, the townspeople
// records and the palette selector. Loading a map replaces all of it at once.
#pragma once

#include <cstddef>
#include <cstdint>

namespace velmora {

constexpr int mapColumns = 240;
constexpr int mapRows = 200;
constexpr std::size_t mapCells = mapColumns * mapRows;  // 48,000
constexpr int tileSize = 16;
constexpr std::size_t tileBytes = tileSize * tileSize;
constexpr int exitCount = 10;  // entry 0 is never used
constexpr int exitNameBytes = 20;
constexpr int townspeopleCount = 30;
constexpr std::size_t townspersonBytes = 2026;
constexpr std::size_t mapFileBytes = 414813;

extern std::uint8_t tileGraphics[256 * tileBytes];
extern std::uint8_t groundLayer[mapCells];
extern std::uint8_t upperLayer[mapCells];
extern std::uint8_t itemLayer[mapCells * 2];  // 16-bit little-endian words
extern std::uint8_t townspeopleLayer[mapCells];
extern std::uint8_t exitLayer[mapCells];
extern char exitMapNames[exitCount * exitNameBytes];
extern std::uint8_t exitDestX[exitCount * 2];  // signed 16-bit little-endian
extern std::uint8_t exitDestY[exitCount * 2];
extern std::uint8_t tileAttributes[256];
extern std::uint8_t townspeopleBlock[townspeopleCount * townspersonBytes];
extern std::uint8_t paletteSelector;

inline bool insideGrid(int column, int row) {
  return column >= 0 && column < mapColumns && row >= 0 && row < mapRows;
}
inline std::size_t cellIndex(int column, int row) {
  return static_cast<std::size_t>(column) * mapRows + static_cast<std::size_t>(row);
}

// Loads the named map file; ends the program with "Couldn't open file!" when
// it can't be opened.
void loadMap(const char* fileName);

// The name of the map file loaded last, for messages about its data.
const char* currentMapFile();

// Every array zero and the selector 1, as before the first load.
void clearMap();

}  // namespace velmora

namespace velmora {

// Cells outside the grid are empty and blocking; nothing outside it is ever
// read or written. These are the only ways the world code reads the layers,
// and the ways it changes the ground and the items.
inline std::uint8_t groundAt(int column, int row) {
  return insideGrid(column, row) ? groundLayer[cellIndex(column, row)] : 0;
}
inline std::uint8_t upperAt(int column, int row) {
  return insideGrid(column, row) ? upperLayer[cellIndex(column, row)] : 0;
}
inline std::uint8_t itemAt(int column, int row) {  // the low byte: the item number
  return insideGrid(column, row) ? itemLayer[cellIndex(column, row) * 2] : 0;
}
inline std::uint8_t townspersonAt(int column, int row) {
  return insideGrid(column, row) ? townspeopleLayer[cellIndex(column, row)] : 0;
}
inline std::uint8_t exitAt(int column, int row) {
  return insideGrid(column, row) ? exitLayer[cellIndex(column, row)] : 0;
}
inline void setGroundAt(int column, int row, std::uint8_t tile) {
  if (insideGrid(column, row)) groundLayer[cellIndex(column, row)] = tile;
}
inline void clearItemAt(int column, int row) {  // both bytes of the word
  if (!insideGrid(column, row)) return;
  itemLayer[cellIndex(column, row) * 2] = 0;
  itemLayer[cellIndex(column, row) * 2 + 1] = 0;
}
inline bool groundBlocks(int column, int row) {
  return !insideGrid(column, row) || tileAttributes[groundLayer[cellIndex(column, row)]] != 0;
}

inline std::int16_t readInt16(const std::uint8_t* bytes) {
  return static_cast<std::int16_t>(bytes[0] | (bytes[1] << 8));
}
inline void writeInt16(std::uint8_t* bytes, std::int16_t value) {
  bytes[0] = static_cast<std::uint8_t>(value & 0xFF);
  bytes[1] = static_cast<std::uint8_t>((static_cast<std::uint16_t>(value) >> 8) & 0xFF);
}

}  // namespace velmora
