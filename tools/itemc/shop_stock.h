// The shops' stock: a CSV of (shop, item) rows, a shop's entries in the order
// its buy list shows them, checked against the item table and written as the
// C++ source of the game's built-in stock lists.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace velmora::items {

constexpr int largestShop = 255;       // an item's shopNumber is one byte
constexpr int mostStockEntries = 148;  // the buy list scrolls to entry 147 at most

// lists[n]: the item numbers shop n sells, in order; one list for every shop
// from 0 to the highest shop given (shop 0 and shops without rows: empty).
struct ShopStock {
  std::vector<std::vector<std::uint8_t>> lists;
};

// Reads the stock against the compiled item table items (its source named
// itemsSource in messages). On a fault returns false with one line: "<source>:
// line L, column C (field): fault".
bool compileShopStock(const std::string& csv, const std::string& source,
                      const std::vector<std::uint8_t>& items, const std::string& itemsSource,
                      ShopStock& stock, std::string& error);

// The C++ source that defines stockLists and stockListCount (assets/shop_tables.h).
std::string shopStockSource(const ShopStock& stock, const std::string& source);

}  // namespace velmora::items
