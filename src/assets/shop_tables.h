// The shops' stock lists, indexed by shop number, compiled from data/shops.csv
// by velmora-items at build time. Shop 0 opens no shop; a shop beyond the
// table or without entries sells nothing (its texts are in menus/shop_texts.h).
#pragma once

#include <cstdint>

namespace velmora {

extern const int stockListCount;

// Each a count byte, then that many item numbers.
extern const std::uint8_t* const stockLists[];

}  // namespace velmora
