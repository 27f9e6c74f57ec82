// The party menu called up from the map with Tab: the six menu words, the
// gold and one summary line per hero, over the frozen map view.
#pragma once

#include "menus/window_layout.h"

namespace velmora {

// Main-menu rows, as selection holds them.
enum MainMenuEntry { itemsEntry = 0, statusEntry, equipEntry, techEntry, optionsEntry, saveEntry };

void drawMenuWords(int x, int y);
// The amount's position is fixed by its length alone, whatever x is.
void drawGold(int x, int y);
void drawPartySummary(int hero, int x, int y);
// Both summary lines again, over the windows' backgrounds saved when the menu
// opened: after an item was used, whichever hero it was.
void redrawPartySummaries();

// The exploration loop calls these three in a row while Tab is held.
void openMainMenu();
void runMainMenu();
void closeMainMenu();

}  // namespace velmora
