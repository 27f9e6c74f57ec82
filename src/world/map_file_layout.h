// The layout of a 414,813-byte map file: twelve blocks back to back with no
// header, numbers little-endian, the 2,026-byte Townsperson record inside the
// townspeople block, and the values the layers hold. The game's loader, the
// map compiler and the tests all read map files through these numbers.
#pragma once

#include <cstddef>
#include <cstdint>

namespace velmora {

// Every layer stores its cells column by column: cell (c, r) is element
// c * 200 + r, so the neighbour to the right is 200 elements further on.
constexpr int mapColumns = 240;
constexpr int mapRows = 200;
constexpr std::size_t mapCells = mapColumns * mapRows;  // 48,000
constexpr int tileSize = 16;
constexpr std::size_t tileBytes = tileSize * tileSize;  // 16 rows of 16 colours, top row first
constexpr int tileCount = 256;
constexpr int exitCount = 10;  // entry 0 is never used: exit number 0 is no exit
constexpr int exitNameBytes = 20;
constexpr int townspeopleCount = 30;
constexpr std::size_t townspersonBytes = 2026;
constexpr std::size_t mapFileBytes = 414813;

inline bool insideGrid(int column, int row) {
  return column >= 0 && column < mapColumns && row >= 0 && row < mapRows;
}
inline std::size_t cellIndex(int column, int row) {
  return static_cast<std::size_t>(column) * mapRows + static_cast<std::size_t>(row);
}

// The file's 16-bit numbers, little-endian.
inline std::int16_t readInt16(const std::uint8_t* bytes) {
  return static_cast<std::int16_t>(bytes[0] | (bytes[1] << 8));
}
inline void writeInt16(std::uint8_t* bytes, std::int16_t value) {
  bytes[0] = static_cast<std::uint8_t>(value & 0xFF);
  bytes[1] = static_cast<std::uint8_t>((static_cast<std::uint16_t>(value) >> 8) & 0xFF);
}

}  // namespace velmora

// Where each block starts and how long it is, in file order. The destination
// columns come before the rows, and the townspeople layer lies between the
// item and the exit layers.
namespace velmora::mapBlock {

constexpr std::size_t tileGraphics = 0, tileGraphicsBytes = tileCount * tileBytes;
constexpr std::size_t groundLayer = 65536, groundLayerBytes = mapCells;
constexpr std::size_t upperLayer = 113536, upperLayerBytes = mapCells;
constexpr std::size_t itemLayer = 161536, itemLayerBytes = mapCells * 2;  // 16-bit words
constexpr std::size_t townspeopleLayer = 257536, townspeopleLayerBytes = mapCells;
constexpr std::size_t exitLayer = 305536, exitLayerBytes = mapCells;
constexpr std::size_t exitMapNames = 353536, exitMapNamesBytes = exitCount * exitNameBytes;
constexpr std::size_t exitDestX = 353736, exitDestXBytes = exitCount * 2;  // signed 16-bit
constexpr std::size_t exitDestY = 353756, exitDestYBytes = exitCount * 2;
constexpr std::size_t tileAttributes = 353776, tileAttributesBytes = tileCount;
constexpr std::size_t townspeopleBlock = 354032, townspeopleBlockBytes = townspeopleCount * townspersonBytes;
constexpr std::size_t paletteSelector = 414812, paletteSelectorBytes = 1;

// No gaps: each block starts where the one before it ends.
static_assert(groundLayer == tileGraphics + tileGraphicsBytes);
static_assert(upperLayer == groundLayer + groundLayerBytes);
static_assert(itemLayer == upperLayer + upperLayerBytes);
static_assert(townspeopleLayer == itemLayer + itemLayerBytes);
static_assert(exitLayer == townspeopleLayer + townspeopleLayerBytes);
static_assert(exitMapNames == exitLayer + exitLayerBytes);
static_assert(exitDestX == exitMapNames + exitMapNamesBytes);
static_assert(exitDestY == exitDestX + exitDestXBytes);
static_assert(tileAttributes == exitDestY + exitDestYBytes);
static_assert(townspeopleBlock == tileAttributes + tileAttributesBytes);
static_assert(paletteSelector == townspeopleBlock + townspeopleBlockBytes);
static_assert(mapFileBytes == paletteSelector + paletteSelectorBytes);

}  // namespace velmora::mapBlock

// One Townsperson record: record n lies at byte n * 2,026 of the townspeople
// block. The game keeps the records in memory in this same form.
namespace velmora::townspersonField {

constexpr std::size_t message = 0, messageBytes = 2004;  // NUL-terminated
constexpr std::size_t offsetX = 2004;                    // signed 16-bit pixels from the cell while walking
constexpr std::size_t offsetY = 2006;
constexpr std::size_t column = 2008;  // signed 16-bit: the cell the townsperson stands on
constexpr std::size_t row = 2010;
constexpr std::size_t walking = 2012;      // 8-bit: 1 while a one-cell step is under way
constexpr std::size_t stationary = 2013;   // 8-bit: nonzero never chooses a step
constexpr std::size_t frame = 2014;        // 8-bit: walk frame 0 or 1
constexpr std::size_t facing = 2015;       // 8-bit Facing
constexpr std::size_t stepCounter = 2016;  // 8-bit: 0..15
constexpr std::size_t appearance = 2017;   // 8-bit: 1 or 2, which of the two looks
constexpr std::size_t reserved = 2018, reservedBytes = 8;

// Back to back: four 16-bit numbers after the message, then six bytes.
static_assert(offsetX == message + messageBytes && offsetY == offsetX + 2 && column == offsetY + 2 &&
              row == column + 2 && walking == row + 2);
static_assert(stationary == walking + 1 && frame == stationary + 1 && facing == frame + 1 &&
              stepCounter == facing + 1 && appearance == stepCounter + 1 && reserved == appearance + 1);
static_assert(reserved + reservedBytes == townspersonBytes);

}  // namespace velmora::townspersonField

namespace velmora {

// The facing codes of the hero and the townspeople alike; a look's image is
// (appearance - 1) * 8 + facing + frame.
enum Facing : std::uint8_t { facingRight = 0, facingLeft = 2, facingDown = 4, facingUp = 6 };

// townspeopleLayer: 0 nobody, 1..29 the townsperson of that record number (so
// record 0 is never named), 99 the target cell of a step under way.
constexpr std::uint8_t nobodyInCell = 0;
constexpr std::uint8_t largestTownsperson = townspeopleCount - 1;
constexpr std::uint8_t reservedCell = 99;

// exitLayer: 0 no exit, 1..9 the exit of that number in the exit tables. A
// map file name holds at most 19 characters and its NUL.
constexpr std::uint8_t largestExitNumber = exitCount - 1;

// itemLayer: the low byte of a cell's word is the item lying there, 0 none;
// the high byte is ignored.

// paletteSelector: which of the three map palettes colours the map.
constexpr std::uint8_t firstPaletteSelector = 1, lastPaletteSelector = 3;

}  // namespace velmora
