#include "item_rules.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "game/item_database.h"
#include "game/item_record.h"
#include "menus/equipment.h"
#include "menus/window_layout.h"
#include "records/text_field.h"
#include "ui/text.h"
#include "ui/window_places.h"

namespace velmora::items {
namespace {

constexpr int lastCarried = 255;  // item numbers are 8 bits wherever the party holds them

// A window where item names are drawn, with the words the game draws around
// a name there.
struct NamePlace {
  const char* what;
  WindowPlace window;
  std::string before, after;
};

const NamePlace itemList{"the item list", itemListPlace, "", ""};
const NamePlace shopName{"the shop's name window", itemNamePlace, "", ""};
const NamePlace candidateList{"the candidate list", candidateListPlace, "", ""};
// The colon is drawn with the name, so its width counts against the window too.
const NamePlace itemStats{"the stats window", itemStatsPlace, "", ":"};

NamePlace equipmentPage(int row) {
  return {"the equipment page", equipmentPlace, std::string(slotWords[row]) + ": ", ""};
}

// Pixels past the window's interior: the line starts where the menus start
// it and must end where the description line is cut.
int overflow(const NamePlace& place, std::string_view name) {
  const Window window = windowAt(place.window);
  const std::string line = place.before + std::string(name) + place.after;
  // Above 0 when the line runs past the interior: a start of 24, an advance of 130 and an interior
  // end of 150 give 4. Zero means it just fits.
  return firstLineX(window) + textAdvance(line) - interiorEnd(window);
}

std::string_view nameOf(const std::uint8_t* record) {
  return fieldText(reinterpret_cast<const char*>(record + itemField::name), itemField::nameBytes);
}

// A name as a message quotes it, bytes without a glyph as \xNN.
std::string quoted(std::string_view name) {
  std::string text = "\"";
  for (char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 32 && byte <= 126) {
      text += c;
    } else {
      char code[8];
      std::snprintf(code, sizeof code, "\\x%02X", byte);
      text += code;
    }
  }
  return text + "\"";
}

std::int16_t signed16(const std::uint8_t* record, std::size_t offset) {
  // Low byte first; the cast makes the bytes FF FF -1 instead of 65535.
  return static_cast<std::int16_t>(record[offset] | record[offset + 1] << 8);
}

}  // namespace

// The party comes to hold an item it picks up or buys; usable things and
// equipment are made to be held, so they count even before a map or shop
// offers them. A shop sells only these (the stock compiler refuses others),
// so whatever a shop sells is measured here.
bool carried(int item, const std::uint8_t* record) {
  const std::uint8_t kind = record[itemField::kind];
  return item != noItem && item <= lastCarried &&
         (signed16(record, itemField::pickUp) != 0 || (kind >= usable && kind <= gloves));
}

namespace {

bool worn(int item, const std::uint8_t* record) {
  const std::uint8_t kind = record[itemField::kind];
  return carried(item, record) && kind >= weapon && kind <= gloves;
}

// The order of the pushes is the order in which nameOverflows reports. An item that is neither
// carried nor the nothing entry gets no place, and so its name has no width limit.
std::vector<NamePlace> placesOf(int item, const std::uint8_t* record) {
  std::vector<NamePlace> places;
  if (carried(item, record)) {
    places.push_back(itemList);
    places.push_back(shopName);
  }
  // The equipment kinds run in the order of the page's rows, so kind minus weapon is the row: a
  // weapon gives 0.
  if (worn(item, record)) places.push_back(equipmentPage(record[itemField::kind] - weapon));
  // Record 150 stands in every emptied slot and heads every candidate list.
  if (item == nothingEntry)
    for (int row = 0; row < equipmentRows; ++row) places.push_back(equipmentPage(row));
  if (worn(item, record) || item == nothingEntry) {
    places.push_back(candidateList);
    places.push_back(itemStats);
  }
  return places;
}

struct StatField {
  const char* column;
  std::size_t offset;
};
constexpr StatField equipmentStats[] = {{"agility", itemField::agility},
                                        {"power", itemField::power},
                                        {"damage", itemField::damage},
                                        {"defend", itemField::defend}};

// Writes the fault line into the caller's error and returns false, so that a check can refuse in a
// single return statement. It holds references only: source, layout and error must outlive it.
struct Refusal {
  const std::string& source;
  const TableLayout& layout;
  std::string& error;

  bool operator()(int item, const char* column, const std::string& fault) const {
    error = source + ": line " + std::to_string(layout.lineOf[item]);
    // columnOf gives 0 for a field the header lacks, which compileItemTable permits for extra
    // alone; the message then names just the line.
    if (const int c = layout.columnOf(column)) error += ", column " + std::to_string(c) + " (" + column + ")";
    error += ": " + fault;
    return false;
  }
};

// The first field of record 0 that is not empty, as its column's name.
const char* firstFilledField(const std::uint8_t* record) {
  struct Field {
    const char* column;
    std::size_t offset, bytes;
  };
  constexpr Field fields[] = {
      {"name", itemField::name, itemField::nameBytes},
      {"text", itemField::text, itemField::textBytes},
      {"kind", itemField::kind, 1},
      {"user", itemField::user, 1},
      {"hpEffect", itemField::hpEffect, 2},
      {"tpEffect", itemField::tpEffect, 2},
      {"goldEffect", itemField::goldEffect, 2},
      {"agility", itemField::agility, 2},
      {"power", itemField::power, 2},
      {"damage", itemField::damage, 2},
      {"defend", itemField::defend, 2},
      {"pickUp", itemField::pickUp, 2},
      {"price", itemField::price, 2},
      {"shopNumber", itemField::shopNumber, 1},
  };
  for (const Field& field : fields)
    if (std::any_of(record + field.offset, record + field.offset + field.bytes,
                    [](std::uint8_t b) { return b; }))
      return field.column;
  // The listed fields are all zero by now, so a byte that is set lies outside them and can only
  // have come from the extra column.
  if (std::any_of(record, record + recordBytes, [](std::uint8_t b) { return b; })) return "extra";
  return nullptr;
}

bool checkReservedRecords(const std::vector<std::uint8_t>& file, const Refusal& refuse) {
  if (const char* field = firstFilledField(file.data()))
    return refuse(noItem, field, "item 0 stands for no item and must stay empty");
  const std::uint8_t* nothing = file.data() + nothingEntry * recordBytes;
  if (refuse.layout.lineOf[nothingEntry] == 0) {
    refuse.error = refuse.source +
                   ": item 150, the nothing entry of the equipment lists, is missing; give it a name such as "
                   "'- Nothing -' and zero stats";
    return false;
  }
  if (nameOf(nothing).empty())
    return refuse(nothingEntry, "name", "item 150, the nothing entry of the equipment lists, needs a name");
  for (const StatField& stat : equipmentStats)
    if (signed16(nothing, stat.offset) != 0)
      return refuse(nothingEntry, stat.column,
                    "item 150, the nothing entry of the equipment lists, must have zero stats (it counts in "
                    "every hero's totals)");
  return true;
}

}  // namespace

std::vector<NameOverflow> nameOverflows(const std::vector<std::uint8_t>& file) {
  std::vector<NameOverflow> found;
  // Records past 255 would yield no places: carried refuses them, and the nothing entry is 150.
  for (int item = 0; item <= lastCarried; ++item) {
    const std::uint8_t* record = file.data() + item * recordBytes;
    const std::string_view name = nameOf(record);
    for (const NamePlace& place : placesOf(item, record)) {
      const int pixels = overflow(place, name);
      if (pixels <= 0) continue;
      std::string where = place.what;
      if (!place.before.empty()) where += " after \"" + place.before + "\"";
      // The name is copied out of the record, so the result does not depend on the file's bytes
      // staying around.
      found.push_back({item, std::string(name), where, pixels});
    }
  }
  return found;
}

bool checkItemTable(const std::vector<std::uint8_t>& file, const TableLayout& layout,
                    const std::string& source, std::string& error) {
  const Refusal refuse{source, layout, error};
  if (!checkReservedRecords(file, refuse)) return false;
  const std::vector<NameOverflow> overflows = nameOverflows(file);
  if (overflows.empty()) return true;
  // The first item that does not fit, where it overflows most: the name must
  // lose that many pixels to fit everywhere.
  const int item = overflows.front().item;
  // With item 12 over by 3 and 7 pixels and item 40 by 9, item 12 is reported with 7. Among equal
  // overflows the earlier place wins, as the comparison is strict.
  const NameOverflow* worst = &overflows.front();
  for (const NameOverflow& o : overflows)
    if (o.item == item && o.pixels > worst->pixels) worst = &o;
  return refuse(item, "name",
                quoted(worst->name) + " is " + std::to_string(worst->pixels) + " pixel" +
                    (worst->pixels == 1 ? "" : "s") + " too wide for " + worst->place);
}

}  // namespace velmora::items
