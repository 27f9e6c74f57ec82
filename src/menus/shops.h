// Shops: a greeting, Buy, Sell or Exit, a list screen for the stock or the
// inventory with a confirmation for every purchase and sale, and a farewell.
// The map view stays frozen underneath; afterwards the screen is as before.
#pragma once

#include <cstdint>

namespace velmora {

// The buy screen's working list, rebuilt each time Buy is chosen; 0 = empty.
constexpr int shopStockSize = 150;
extern std::int16_t shopStock[shopStockSize];

// The whole visit to shop number n; returns with drawTarget = VSCREEN.
void visitShop(int shopNumber);

void buyScreen();
void sellScreen();

// Names of shopStock entries top..top+7 from (x, y), 13 pixels apart; empty
// entries stay blank. Presents.
void drawStockPage(int x, int y, int top);

}  // namespace velmora
