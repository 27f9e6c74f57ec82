// A compiled map as the game reads it: the twelve blocks of the 414,813-byte
// map file, held field by field so that the compiler never works on raw
// offsets. Encoding places each block and field where the game's own layout
// puts it; a map file is read back through world/map_file_view.h.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "world/map_file_layout.h"

namespace velmora::mapc {

constexpr std::size_t messageBytes = townspersonField::messageBytes;  // the NUL included
constexpr std::size_t longestMessage = messageBytes - 1;
constexpr std::size_t longestMapName = exitNameBytes - 1;

// The two townsperson looks, as the game numbers them (its image index is
// (appearance - 1) * 8 + facing + frame), and as the Tiled project names them.
enum Appearance : std::uint8_t { appearanceWoman = 1, appearanceOldMan = 2 };
constexpr const char* appearanceEnum = "Appearance";
struct AppearanceName {
  const char* name;
  std::uint8_t code;
};
constexpr AppearanceName appearanceNames[] = {{"woman", appearanceWoman}, {"oldMan", appearanceOldMan}};

struct Townsperson {
  std::array<char, messageBytes> message{};
  std::int16_t offsetX = 0;
  std::int16_t offsetY = 0;
  std::int16_t column = 0;
  std::int16_t row = 0;
  std::uint8_t walking = 0;
  std::uint8_t stationary = 0;
  std::uint8_t frame = 0;
  std::uint8_t facing = 0;
  std::uint8_t stepCounter = 0;
  std::uint8_t appearance = 0;
  std::array<std::uint8_t, townspersonField::reservedBytes> reserved{};
};

// Every layer is column-major: cell (c, r) is element c * 200 + r.
struct CompiledMap {
  std::array<std::uint8_t, mapBlock::tileGraphicsBytes> tileGraphics{};
  std::array<std::uint8_t, mapCells> groundLayer{};
  std::array<std::uint8_t, mapCells> upperLayer{};
  std::array<std::uint16_t, mapCells> itemLayer{};
  std::array<std::uint8_t, mapCells> townspeopleLayer{};
  std::array<std::uint8_t, mapCells> exitLayer{};
  std::array<std::array<char, exitNameBytes>, exitCount> exitMapNames{};
  std::array<std::int16_t, exitCount> exitDestX{};
  std::array<std::int16_t, exitCount> exitDestY{};
  std::array<std::uint8_t, mapBlock::tileAttributesBytes> tileAttributes{};
  std::array<Townsperson, townspeopleCount> townspeople{};
  std::uint8_t paletteSelector = 1;
};

// A name the game opens as a map file: 1..19 letters, digits, '.', '_' or '-',
// so never a path.
bool isMapFileName(const std::string& name);

// The map file, byte for byte.
std::vector<std::uint8_t> encodeMapFile(const CompiledMap& map);

}  // namespace velmora::mapc
