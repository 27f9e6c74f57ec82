// What the shopkeepers say, indexed by shop number: shops 0 to 5 greet and
// say goodbye, no shop above 5 says anything. Modifiable state of the shops:
// the text box turns their blanks into line breaks, and they stay so.
#pragma once

#include <cstddef>

namespace velmora {

constexpr int shopTextCount = 6;
constexpr std::size_t shopTextBytes = 40;

extern char greetings[shopTextCount][shopTextBytes];
extern char farewells[shopTextCount][shopTextBytes];

// The shopkeeper's answer when the party's pack has no free slot.
extern char noRoomText[shopTextBytes];

}  // namespace velmora
