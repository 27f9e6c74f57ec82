// The shops' built-in stock lists, indexed by shop number. Shop 0 opens no
// shop; shops 3 to 5 talk but sell nothing (their texts are the shops' own,
// in menus/shop_texts.h).
#pragma once

#include <cstdint>

namespace velmora {

constexpr int stockListCount = 3;

// A count byte, then that many item numbers.
inline constexpr std::uint8_t noStock[] = {0};
inline constexpr std::uint8_t itemShopStock[] = {1, 9};
inline constexpr std::uint8_t weaponShopStock[] = {6, 4, 5, 6, 7, 8, 10};
inline constexpr const std::uint8_t* stockLists[stockListCount] = {noStock, itemShopStock, weaponShopStock};

}  // namespace velmora
