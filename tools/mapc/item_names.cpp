/*
 * Resolves an item reference to its number by searching the raw records of the compiled table. A
 * load must succeed before find is called, because find walks the records by fixed offsets without
 * checking that they are there. The path or source name given to the load is kept for find's
 * messages.
 */
#include "item_names.h"

#include <algorithm>
#include <cstring>

#include "game/item_record.h"
#include "item_table.h"
#include "platform/files.h"

namespace velmora::mapc {
namespace {

// A name that fills its whole field has no NUL after it, so the length is bounded by the field.
std::string recordName(const std::uint8_t* record) {
  const char* name = reinterpret_cast<const char*>(record + itemField::name);
  return std::string(name, strnlen(name, itemField::nameBytes));
}

// Nine digits at most keep std::stoi within an int; a longer run of digits is looked up as a name.
bool isNumber(const std::string& value) {
  return !value.empty() && value.size() <= 9 &&
         std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

bool ItemNames::load(const std::string& csvPath, std::string& error) {
  std::string csv;
  if (!files::readFile(csvPath, csv, error)) return false;
  return loadText(csv, csvPath, error);
}

bool ItemNames::loadText(const std::string& csv, const std::string& source, std::string& error) {
  source_ = source;
  return items::compileItemTable(csv, source, records_, error);
}

int ItemNames::find(const std::string& value, std::string& fault) const {
  if (isNumber(value)) {
    const int number = std::stoi(value);
    if (number < 1 || number > largestMapItem) {
      fault = "item number " + value + " is outside 1..255, the items a map can hold";
      return -1;
    }
    const std::uint8_t* record = records_.data() + static_cast<std::size_t>(number) * items::recordBytes;
    if (std::all_of(record, record + items::recordBytes, [](std::uint8_t b) { return b == 0; })) {
      fault = "item " + value + " is an empty record of " + source_;
      return -1;
    }
    return number;
  }
  // Collects every match, even beyond 255, so that a shared name is refused rather than settled by
  // table order.
  std::vector<int> found;
  for (int number = 1; number < items::recordCount; ++number)
    if (recordName(records_.data() + static_cast<std::size_t>(number) * items::recordBytes) == value)
      found.push_back(number);
  if (found.empty()) {
    fault = "item '" + value + "' is not a name in " + source_;
    return -1;
  }
  if (found.size() > 1) {
    fault = "item '" + value + "' names items " + std::to_string(found[0]) + " and " +
            std::to_string(found[1]) + " of " + source_ + "; give the number instead";
    return -1;
  }
  // Stored in one byte, item 300 would become item 44.
  if (found[0] > largestMapItem) {
    fault = "item '" + value + "' is item " + std::to_string(found[0]) + "; a map holds only items 1..255";
    return -1;
  }
  return found[0];
}

}  // namespace velmora::mapc
