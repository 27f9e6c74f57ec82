/*
 * Turns a CompiledMap into the bytes of a map file and back, and decides which names may be used
 * for such a file. Both directions copy byte blocks whole and pass 16-bit values one at a time
 * through the layout's read and write helpers. They mirror each other, so a block or record field
 * added to one must be added to the other or it is lost on a round trip.
 */
#include "map_file.h"

#include <cstring>

namespace velmora::mapc {
namespace {

namespace b = mapBlock;
namespace f = townspersonField;

// Encoding and decoding place every block and record field at the offset the
// shared layout gives it, so the file can never disagree with the game's.
template <typename Array>
void putArray(std::uint8_t* at, const Array& array) {
  // The size comes from the field, not from the layout, and covers nested arrays such as the exit
  // names in one copy. It suits byte elements only; 16-bit fields go through writeInt16.
  std::memcpy(at, array.data(), sizeof array);
}
template <typename Array>
void takeArray(const std::uint8_t* at, Array& array) {
  std::memcpy(array.data(), at, sizeof array);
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

void readPerson(const std::uint8_t* record, Townsperson& person) {
  takeArray(record + f::message, person.message);
  person.offsetX = readInt16(record + f::offsetX);
  person.offsetY = readInt16(record + f::offsetY);
  person.column = readInt16(record + f::column);
  person.row = readInt16(record + f::row);
  person.walking = record[f::walking];
  person.stationary = record[f::stationary];
  person.frame = record[f::frame];
  person.facing = record[f::facing];
  person.stepCounter = record[f::stepCounter];
  person.appearance = record[f::appearance];
  takeArray(record + f::reserved, person.reserved);
}

// putArray and takeArray copy as many bytes as the field holds, so a field larger than its block
// would run into the neighbouring one. These checks stop the build when a field and its block
// differ in size.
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
  // The length limit leaves room for the closing NUL in an exit's name field. "." and ".." are
  // turned away here because the character test below would let them pass.
  if (name.empty() || name.size() > longestMapName || name == "." || name == "..") return false;
  for (char c : name) {
    // Explicit ASCII ranges keep the answer independent of the locale. Slashes, backslashes and
    // colons all fail, so the name cannot lead into another directory.
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '.' || c == '_' || c == '-';
    if (!plain) return false;
  }
  return true;
}

std::vector<std::uint8_t> encodeMapFile(const CompiledMap& map) {
  // The buffer starts at full size and zeroed, so the blocks can be written in any order.
  std::vector<std::uint8_t> file(mapFileBytes, 0);
  std::uint8_t* bytes = file.data();
  putArray(bytes + b::tileGraphics, map.tileGraphics);
  putArray(bytes + b::groundLayer, map.groundLayer);
  putArray(bytes + b::upperLayer, map.upperLayer);
  // Item numbers are unsigned but travel through the signed helper with their 16 bits unchanged:
  // 40000 is written as -25536, and decodeMapFile's cast back gives 40000 again.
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
  // Every record is written, used or not, so the block keeps its fixed size; a record no
  // townsperson took goes out with its default zeros.
  for (int number = 0; number < townspeopleCount; ++number)
    writePerson(bytes + b::townspeopleBlock + number * townspersonBytes, map.townspeople[number]);
  bytes[b::paletteSelector] = map.paletteSelector;
  return file;
}

bool decodeMapFile(const std::vector<std::uint8_t>& file, CompiledMap& map) {
  // The size is the only thing checked, and it keeps every read below inside the buffer. On false
  // the map is left untouched; on true each of its fields has been replaced, with the contents
  // taken as they are.
  if (file.size() != mapFileBytes) return false;
  const std::uint8_t* bytes = file.data();
  takeArray(bytes + b::tileGraphics, map.tileGraphics);
  takeArray(bytes + b::groundLayer, map.groundLayer);
  takeArray(bytes + b::upperLayer, map.upperLayer);
  for (std::size_t cell = 0; cell < mapCells; ++cell)
    map.itemLayer[cell] = static_cast<std::uint16_t>(readInt16(bytes + b::itemLayer + 2 * cell));
  takeArray(bytes + b::townspeopleLayer, map.townspeopleLayer);
  takeArray(bytes + b::exitLayer, map.exitLayer);
  takeArray(bytes + b::exitMapNames, map.exitMapNames);
  for (int exit = 0; exit < exitCount; ++exit) {
    map.exitDestX[exit] = readInt16(bytes + b::exitDestX + 2 * exit);
    map.exitDestY[exit] = readInt16(bytes + b::exitDestY + 2 * exit);
  }
  takeArray(bytes + b::tileAttributes, map.tileAttributes);
  for (int number = 0; number < townspeopleCount; ++number)
    readPerson(bytes + b::townspeopleBlock + number * townspersonBytes, map.townspeople[number]);
  map.paletteSelector = bytes[b::paletteSelector];
  return true;
}

}  // namespace velmora::mapc
