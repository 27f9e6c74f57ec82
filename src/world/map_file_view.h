// A whole map file in memory, read in place where the layout puts each block:
// the modder's start checks a map with it before the game loads it, and the
// map tools and the tests read their files through it. Every read is bounded:
// a cell outside the grid, an exit or a townsperson with no table entry reads
// as nothing, never as the bytes of another block.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "records/text_field.h"
#include "world/map_file_layout.h"

namespace velmora {

class MapFileView {
 public:
  // Only a whole map file has a view; the bytes must outlive it.
  static std::optional<MapFileView> over(const void* bytes, std::size_t size) {
    if (bytes == nullptr || size != mapFileBytes) return std::nullopt;
    return MapFileView(static_cast<const std::uint8_t*>(bytes));
  }

  const std::uint8_t* bytes() const { return bytes_; }  // mapFileBytes of them, in file order

  // The layers. Outside the grid every layer is empty, as the game's own are.
  std::uint8_t ground(int column, int row) const { return cell(mapBlock::groundLayer, column, row); }
  std::uint8_t upper(int column, int row) const { return cell(mapBlock::upperLayer, column, row); }
  std::uint16_t itemWord(int column, int row) const {  // the low byte is the item
    if (!insideGrid(column, row)) return 0;
    return static_cast<std::uint16_t>(readInt16(bytes_ + mapBlock::itemLayer + 2 * cellIndex(column, row)));
  }
  std::uint8_t townsperson(int column, int row) const {
    return cell(mapBlock::townspeopleLayer, column, row);
  }
  std::uint8_t exit(int column, int row) const { return cell(mapBlock::exitLayer, column, row); }
  // Ground the hero cannot stand on; outside the grid everything blocks.
  bool blocks(int column, int row) const {
    return !insideGrid(column, row) || tileAttribute(ground(column, row)) != 0;
  }

  // The tile blocks: each tile's 16 x 16 pixels and its attribute (nonzero blocks).
  const std::uint8_t* tilePixels(std::uint8_t tile) const {
    return bytes_ + mapBlock::tileGraphics + static_cast<std::size_t>(tile) * tileBytes;
  }
  std::uint8_t tileAttribute(std::uint8_t tile) const { return bytes_[mapBlock::tileAttributes + tile]; }

  // The exit tables, entries 0..9. The name is the one the game opens: up to
  // its NUL, and a name that fills its 20 bytes is cut to 19.
  std::string_view exitMapName(int exit) const {
    if (!isExitEntry(exit)) return {};
    const auto* field = reinterpret_cast<const char*>(bytes_ + mapBlock::exitMapNames + exit * exitNameBytes);
    return fieldText(field, exitNameBytes - 1);
  }
  std::int16_t exitDestX(int exit) const {
    return isExitEntry(exit) ? readInt16(bytes_ + mapBlock::exitDestX + exit * 2) : 0;
  }
  std::int16_t exitDestY(int exit) const {
    return isExitEntry(exit) ? readInt16(bytes_ + mapBlock::exitDestY + exit * 2) : 0;
  }

  // Townsperson record 0..29, its fields where townspersonField puts them;
  // nullptr for any other number.
  const std::uint8_t* townspersonRecord(int number) const {
    if (number < 0 || number >= townspeopleCount) return nullptr;
    return bytes_ + mapBlock::townspeopleBlock + static_cast<std::size_t>(number) * townspersonBytes;
  }

  std::uint8_t paletteSelector() const { return bytes_[mapBlock::paletteSelector]; }

 private:
  explicit MapFileView(const std::uint8_t* bytes) : bytes_(bytes) {}

  static bool isExitEntry(int exit) { return exit >= 0 && exit < exitCount; }
  std::uint8_t cell(std::size_t layer, int column, int row) const {
    return insideGrid(column, row) ? bytes_[layer + cellIndex(column, row)] : 0;
  }

  const std::uint8_t* bytes_;
};

}  // namespace velmora
