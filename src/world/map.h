// The current map: its tile art and five layers over a 240 x 200 grid stored
// column by column, the exit tables, the blocking attributes, the townspeople
// records and the palette selector. Loading a map replaces all of it at once.
#pragma once

#include <cstddef>
#include <cstdint>

#include "world/map_file_layout.h"

namespace velmora {

extern std::uint8_t tileGraphics[mapBlock::tileGraphicsBytes];
extern std::uint8_t groundLayer[mapBlock::groundLayerBytes];
extern std::uint8_t upperLayer[mapBlock::upperLayerBytes];
extern std::uint8_t itemLayer[mapBlock::itemLayerBytes];  // 16-bit little-endian words
extern std::uint8_t townspeopleLayer[mapBlock::townspeopleLayerBytes];
extern std::uint8_t exitLayer[mapBlock::exitLayerBytes];
extern char exitMapNames[mapBlock::exitMapNamesBytes];
extern std::uint8_t exitDestX[mapBlock::exitDestXBytes];  // signed 16-bit little-endian
extern std::uint8_t exitDestY[mapBlock::exitDestYBytes];
extern std::uint8_t tileAttributes[mapBlock::tileAttributesBytes];
extern std::uint8_t townspeopleBlock[mapBlock::townspeopleBlockBytes];
extern std::uint8_t paletteSelector;

// Loads the named map file; ends the program with "Couldn't open file!" when
// it can't be opened.
void loadMap(const char* fileName);

// A map file held in memory, placed block by block as loadMap reads one: a
// short one leaves the rest of every block as it was. Nothing is drawn and the
// palette is left alone.
void placeMapBlocks(const std::uint8_t* file, std::size_t bytes);

// The map's colours on the DAC: the common palette, then the map's own 120.
void loadMapPalette();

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

}  // namespace velmora
