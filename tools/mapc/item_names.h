// The item table as the map compiler sees it: which item an `item` object
// names, by the name in data/items.csv or by its number.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace velmora::mapc {

constexpr int largestMapItem = 255;  // a map cell keeps only the low byte

class ItemNames {
 public:
  // Compiles the CSV with the item compiler's own rules; false with its
  // one-line message when the table is refused or cannot be read.
  bool load(const std::string& csvPath, std::string& error);
  bool loadText(const std::string& csv, const std::string& source, std::string& error);

  // The item number that value names, or -1 with the fault in fault.
  int find(const std::string& value, std::string& fault) const;

 private:
  std::string source_;
  std::vector<std::uint8_t> records_;  // the compiled "items.dat"
};

}  // namespace velmora::mapc
