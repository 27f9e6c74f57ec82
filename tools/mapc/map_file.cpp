/*
 * Turns a filled CompiledMap into the bytes of a map file and decides which names such a file may
 * have. encodeMapFile starts from a zeroed buffer and copies each block to its layout offset: byte
 * arrays go in whole through putArray, 16-bit values one at a time through writeInt16. Townspeople
 * pass through writePerson, which lays out one record. Bounds are not checked at run time, so the
 * static asserts tie the array sizes to the layout while compiling.
 */
#include "map_file.h"

#include <cstring>

namespace velmora::mapc {
namespace {

namespace b = mapBlock;
namespace f = townspersonField;

// Encoding places every block and record field at the offset the shared
// layout gives it, so the file can never disagree with the game's.
template <typename Array>
void putArray(std::uint8_t* at, const Array& array) {
  // sizeof through the reference gives the whole array's bytes, so pass only arrays of one-byte
  // elements; wider ones would land in the host's byte order.
  std::memcpy(at, array.data(), sizeof array);
}

void writePerson(std::uint8_t* record, const Townsperson& person) {
  putArray(record + f::message, person.message);
  writeInt16(record + f::offsetX, person.offsetX);
  writeInt16(record + f::offsetY, person.offsetY);
  writeInt16(record + f::column, person.column);
  writeInt16(record + f::row, person.row);
  record[f::walking] = person.walking;
  record[f::stationary] = person.stationary;
  record[f::frame] = person.frame;
  record[f::facing] = person.facing;
  record[f::stepCounter] = person.stepCounter;
  record[f::appearance] = person.appearance;
  putArray(record + f::reserved, person.reserved);
}

// putArray takes its length from the array, so a size that differed from the layout's would
// overrun into the next block or leave part of this one unwritten.
static_assert(sizeof(CompiledMap::tileGraphics) == b::tileGraphicsBytes);
static_assert(sizeof(CompiledMap::groundLayer) == b::groundLayerBytes);
static_assert(sizeof(CompiledMap::upperLayer) == b::upperLayerBytes);
static_assert(sizeof(CompiledMap::townspeopleLayer) == b::townspeopleLayerBytes);
static_assert(sizeof(CompiledMap::exitLayer) == b::exitLayerBytes);
static_assert(sizeof(CompiledMap::exitMapNames) == b::exitMapNamesBytes);
static_assert(sizeof(CompiledMap::tileAttributes) == b::tileAttributesBytes);
static_assert(sizeof(Townsperson::message) == f::messageBytes);
static_assert(sizeof(Townsperson::reserved) == f::reservedBytes);

}  // namespace

bool isMapFileName(const std::string& name) {
  // Both dot names would pass the character test below, so they are refused here by name.
  if (name.empty() || name.size() > longestMapName || name == "." || name == "..") return false;
  for (char c : name) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '.' || c == '_' || c == '-';
    if (!plain) return false;
  }
  return true;
}

std::vector<std::uint8_t> encodeMapFile(const CompiledMap& map) {
  std::vector<std::uint8_t> file(mapFileBytes, 0);
  std::uint8_t* bytes = file.data();
  putArray(bytes + b::tileGraphics, map.tileGraphics);
  putArray(bytes + b::groundLayer, map.groundLayer);
  putArray(bytes + b::upperLayer, map.upperLayer);
  for (std::size_t cell = 0; cell < mapCells; ++cell)
    writeInt16(bytes + b::itemLayer + 2 * cell, static_cast<std::int16_t>(map.itemLayer[cell]));
  putArray(bytes + b::townspeopleLayer, map.townspeopleLayer);
  putArray(bytes + b::exitLayer, map.exitLayer);
  putArray(bytes + b::exitMapNames, map.exitMapNames);
  for (int exit = 0; exit < exitCount; ++exit) {
    writeInt16(bytes + b::exitDestX + 2 * exit, map.exitDestX[exit]);
    writeInt16(bytes + b::exitDestY + 2 * exit, map.exitDestY[exit]);
  }
  putArray(bytes + b::tileAttributes, map.tileAttributes);
  // Record 0 is written too, so person n sits n * townspersonBytes into the block, matching the
  // numbers in townspeopleLayer.
  for (int number = 0; number < townspeopleCount; ++number)
    writePerson(bytes + b::townspeopleBlock + number * townspersonBytes, map.townspeople[number]);
  bytes[b::paletteSelector] = map.paletteSelector;
  return file;
}

}  // namespace velmora::mapc
