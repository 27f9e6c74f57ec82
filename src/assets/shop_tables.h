// The shops' built-in texts and stock lists, indexed by shop number. Shop 0
// opens no shop; shops 3 to 5 talk but sell nothing; no shop above 5 says
// anything.
#pragma once

#include <cstddef>
#include <cstdint>

namespace velmora {

constexpr int shopTextCount = 6;
constexpr int stockListCount = 3;
constexpr std::size_t shopTextBytes = 40;

// Modifiable: the text box turns their blanks into line breaks.
inline char greetings[shopTextCount][shopTextBytes] = {
    "Hi, whats you pleasure?", "Welcome to the Item shop!", "Welcome to the Weapon shop!",
    "May I help you?",         "What can I do for you?",    "What's you business?",
};
inline char farewells[shopTextCount][shopTextBytes] = {
    "Thank you!",           "Come Again!", "Don't forget to shop restock!", "Good doing business with ya!",
    "Its been a pleasure!", "Goodbye!",
};

// The shopkeeper's answer when the party's pack has no free slot.
inline char noRoomText[shopTextBytes] = "You have no room to carry that!";

// A count byte, then that many item numbers.
inline constexpr std::uint8_t noStock[] = {0};
inline constexpr std::uint8_t itemShopStock[] = {1, 9};
inline constexpr std::uint8_t weaponShopStock[] = {6, 4, 5, 6, 7, 8, 10};
inline constexpr const std::uint8_t* stockLists[stockListCount] = {noStock, itemShopStock, weaponShopStock};

}  // namespace velmora
