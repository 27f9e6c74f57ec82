// What the game asks of an item table beyond its format: the two reserved
// records, and names that fit every window that shows them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "item_table.h"

namespace velmora::items {

// One place where a name does not fit: the window it overflows, the words
// drawn with it there, and by how many pixels.
struct NameOverflow {
  int item;
  std::string name;
  std::string place;  // "the shop's name window", "the equipment page after \"Wpn: \"", ...
  int pixels;
};

// Whether the party can come to hold item (its record given): picked up,
// usable or equipment, and 1..255.
bool carried(int item, const std::uint8_t* record);

// Every overflow of every name the party can come to see, by item number and
// then in the order of the places.
std::vector<NameOverflow> nameOverflows(const std::vector<std::uint8_t>& file);

// Item 0 all empty, item 150 named with zero stats, and every name fitting.
// On a fault returns false with one line: "<source>: line L, column C
// (field): fault".
bool checkItemTable(const std::vector<std::uint8_t>& file, const TableLayout& layout,
                    const std::string& source, std::string& error);

}  // namespace velmora::items
