/*
 * Turns a CSV of shop and item pairs into one item list per shop, and those lists into C++ source.
 * compileShopStock splits the text with the item table's CSV reader, then takes each row through
 * the same steps: the shop must have a counter, StockReader must find the item, and the item must
 * be fit to sell. The first fault ends the work with one line of error. The item records have to
 * be compiled beforehand and complete, since lookups go straight to a record's place.
 */
#include "shop_stock.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "game/item_database.h"
#include "game/item_record.h"
#include "item_rules.h"
#include "item_table.h"
#include "records/text_field.h"

namespace velmora::items {
namespace {

// Digits only, with no sign or blank, so anything else can be taken as a name. Nine digits at most
// keep the value within a 32-bit int; 007 gives 7.
bool wholeNumber(const std::string& text, int& value) {
  if (text.empty() || text.size() > 9 ||
      !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return false;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return true;
}

// Plain arithmetic, so items must hold all 500 records and item must be 0 to 499.
const std::uint8_t* recordOf(const std::vector<std::uint8_t>& items, int item) {
  return items.data() + static_cast<std::size_t>(item) * recordBytes;
}

// The field's size is passed along because a name may fill it and leave no NUL.
std::string nameOf(const std::uint8_t* record) {
  return std::string(
      fieldText(reinterpret_cast<const char*>(record + itemField::name), itemField::nameBytes));
}

// Low byte first, then the cast restores the sign: FF FF gives -1.
std::int16_t signed16(const std::uint8_t* record, std::size_t offset) {
  return static_cast<std::int16_t>(record[offset] | record[offset + 1] << 8);
}

// compileItemTable leaves a record like this for an item its table does not list, so find reports
// it as absent.
bool emptyRecord(const std::uint8_t* record) {
  return std::all_of(record, record + recordBytes, [](std::uint8_t b) { return b == 0; });
}

// A shop opens when the hero faces a counter: a record that is not picked up
// and has the shop's number.
bool someCounterOpens(const std::vector<std::uint8_t>& items, int shop) {
  for (int item = 1; item <= 255; ++item) {
    const std::uint8_t* record = recordOf(items, item);
    // Shop 0 must not be asked for: a fixed object that opens nothing has shopNumber 0 and pickUp
    // 0, and would match.
    if (record[itemField::shopNumber] == shop && signed16(record, itemField::pickUp) == 0) return true;
  }
  return false;
}

// What each row is checked against. The references must outlive the reader, and the overflows are
// worked out once for the whole table instead of again for each row.
struct StockReader {
  const std::vector<std::uint8_t>& items;
  const std::string& itemsSource;
  std::vector<NameOverflow> overflows;

  // The item that value names, or -1 with the fault.
  int find(const std::string& value, std::string& fault) const {
    if (value.empty()) {
      fault = "is empty; give an item's name or number from " + itemsSource;
      return -1;
    }
    int item = -1;
    // Numbers are tried first, so an item whose name is nothing but a few digits can be given only
    // by its number.
    if (wholeNumber(value, item)) {
      if (item == 0 || item > 255) {
        fault = "item number " + value + " is outside 1..255, the items the party can carry";
        return -1;
      }
      if (emptyRecord(recordOf(items, item))) {
        fault = "item " + value + " is not in " + itemsSource;
        return -1;
      }
      return item;
    }
    std::vector<int> found;
    // Searches past 255 although the party carries no such item, so that the fault can say why the
    // name is refused instead of calling it unknown.
    for (int number = 1; number < recordCount; ++number)
      if (nameOf(recordOf(items, number)) == value) found.push_back(number);
    if (found.empty()) {
      fault = "item " + shown(value) + " is not a name in " + itemsSource;
      return -1;
    }
    // Two items with one name are refused even if only one could be carried, as with items 12 and
    // 300; the row has to give the number.
    if (found.size() > 1) {
      fault = "item " + shown(value) + " names items " + std::to_string(found[0]) + " and " +
              std::to_string(found[1]) + " of " + itemsSource + "; give the number instead";
      return -1;
    }
    if (found[0] > 255) {
      fault = "item " + shown(value) + " is item " + std::to_string(found[0]) +
              "; the party carries only items 1..255";
      return -1;
    }
    return found[0];
  }

  // What keeps a found item off a buy list, "" when it can be sold.
  std::string unsellable(int item) const {
    const std::uint8_t* record = recordOf(items, item);
    const std::string what = shown(nameOf(record)) + " (item " + std::to_string(item) + ")";
    // The checks run from the most basic fault to the finest, so the message names the cause to
    // mend first: the nothing entry, no name, not carried, then too wide.
    if (item == nothingEntry) return "item 150 is the nothing entry of the equipment lists, not for sale";
    if (nameOf(record).empty())
      return "item " + std::to_string(item) + " has no name in " + itemsSource + "; its row would be blank";
    if (!carried(item, record)) {
      if (record[itemField::shopNumber] != 0)
        return what + " is the counter of shop " + std::to_string(record[itemField::shopNumber]) +
               ", which the party cannot carry";
      return what + " is a fixed object (pickUp 0, kind neither usable nor equipment), which the party " +
             "cannot carry; give it pickUp 1 in " + itemsSource;
    }
    // The worst overflow: shortening the name by that much makes it fit everywhere.
    const NameOverflow* worst = nullptr;
    // With overflows of 3 and 7 pixels this keeps the 7. On a tie the first place stays.
    for (const NameOverflow& o : overflows)
      if (o.item == item && (!worst || o.pixels > worst->pixels)) worst = &o;
    if (worst)
      return what + " is " + std::to_string(worst->pixels) + " pixel" + (worst->pixels == 1 ? "" : "s") +
             " too wide for " + worst->place + "; shorten it in " + itemsSource;
    return "";
  }
};

}  // namespace

// The caller's stock is cleared only after the header is accepted, and a refused row leaves it
// partly filled, so it counts only when this returns true.
bool compileShopStock(const std::string& csv, const std::string& source,
                      const std::vector<std::uint8_t>& items, const std::string& itemsSource,
                      ShopStock& stock, std::string& error) {
  std::vector<CsvRow> rows;
  std::string fault;
  if (!splitCsv(csv, rows, fault)) {
    error = source + ": " + fault;
    return false;
  }
  if (rows.empty()) {
    error = source + ": line 1: the header row is missing (shop,item)";
    return false;
  }
  int shopColumn = -1, itemColumn = -1;
  const std::vector<std::string>& header = rows[0].fields;
  for (std::size_t c = 0; c < header.size(); ++c) {
    // Points at the index this header name should set, or at nothing for an unknown name. An index
    // already 0 or more means the name came before.
    int* column = header[c] == "shop" ? &shopColumn : header[c] == "item" ? &itemColumn : nullptr;
    if (!column || *column >= 0) {
      error = source + ": line 1, column " + std::to_string(c + 1) + ": " + shown(header[c]) + " is " +
              (column ? "named twice" : "not a column of the stock (shop, item)");
      return false;
    }
    *column = static_cast<int>(c);
  }
  if (shopColumn < 0 || itemColumn < 0) {
    error = source + ": line 1: the column '" + (shopColumn < 0 ? "shop" : "item") + "' is missing";
    return false;
  }

  const StockReader reader{items, itemsSource, nameOverflows(items)};
  // List 0 is there from the start and stays empty, so a list's index is its shop number.
  stock.lists.assign(1, {});
  for (std::size_t r = 1; r < rows.size(); ++r) {
    const CsvRow& row = rows[r];
    const auto refuse = [&](int column, const std::string& what) {
      error = source + ": line " + std::to_string(row.line) + ", column " + std::to_string(column + 1) +
              " (" + header[column] + "): " + what;
      return false;
    };
    if (row.fields.size() == 1 && row.fields[0].empty()) continue;  // a blank line
    if (row.fields.size() != header.size()) {
      error = source + ": line " + std::to_string(row.line) + ": " + std::to_string(row.fields.size()) +
              " fields; the header has " + std::to_string(header.size());
      return false;
    }
    int shop = 0;
    const std::string& shopText = row.fields[shopColumn];
    // 0 passes this test and gets its own message next, before the counter search, which it would
    // confuse.
    if (!wholeNumber(shopText, shop) || shop > largestShop)
      return refuse(shopColumn, shown(shopText) + " is not a shop number from 1 to 255");
    if (shop == 0) return refuse(shopColumn, "shop 0 opens no shop; shops are numbered from 1");
    if (!someCounterOpens(items, shop))
      return refuse(shopColumn, "no counter of " + itemsSource + " opens shop " + std::to_string(shop) +
                                    " (an item with shopNumber " + std::to_string(shop) + " and pickUp 0)");
    const int item = reader.find(row.fields[itemColumn], fault);
    if (item < 0) return refuse(itemColumn, fault);
    if (const std::string why = reader.unsellable(item); !why.empty()) return refuse(itemColumn, why);
    // Shops may come in any order. If only shop 3 has stock there are four lists, with 0, 1 and 2
    // empty.
    if (stock.lists.size() <= static_cast<std::size_t>(shop)) stock.lists.resize(shop + 1);
    std::vector<std::uint8_t>& list = stock.lists[shop];
    // Tested before adding, so a list never grows past the limit and the message counts the entry
    // that would.
    if (list.size() == mostStockEntries)
      return refuse(shopColumn, "is the " + std::to_string(mostStockEntries + 1) + "th entry of shop " +
                                    std::to_string(shop) + "; the buy list shows at most " +
                                    std::to_string(mostStockEntries));
    // find lets through only 1 to 255, so the byte holds the number. Entries keep the order of the
    // rows, and an item given twice for a shop is listed twice.
    list.push_back(static_cast<std::uint8_t>(item));
  }
  return true;
}

// Writes one array per list, then the list count and a table of pointers to the arrays, indexed by
// shop number.
std::string shopStockSource(const ShopStock& stock, const std::string& source) {
  std::string text = "// Generated by velmora-items from " + source +
                     "; edit that file, not this one.\n"
                     "#include \"assets/shop_tables.h\"\n\n"
                     "namespace velmora {\nnamespace {\n\n";
  for (std::size_t shop = 0; shop < stock.lists.size(); ++shop) {
    const std::vector<std::uint8_t>& list = stock.lists[shop];
    // The first element is the number of items: items 5 and 9 in shop 2 give shop2[] = {2, 5, 9}.
    // An empty list becomes {0}, so no array is without elements.
    text += "constexpr std::uint8_t shop" + std::to_string(shop) + "[] = {" + std::to_string(list.size());
    for (std::uint8_t item : list) text += ", " + std::to_string(item);
    text += "};\n";
  }
  text += "\n}  // namespace\n\nconst int stockListCount = " + std::to_string(stock.lists.size()) +
          ";\nconst std::uint8_t* const stockLists[] = {";
  // Has to run in the same order as the loop above, since the game can find a shop's array only by
  // its position.
  for (std::size_t shop = 0; shop < stock.lists.size(); ++shop)
    text += (shop ? ", shop" : "shop") + std::to_string(shop);
  text += "};\n\n}  // namespace velmora\n";
  return text;
}

}  // namespace velmora::items
