// The items menu: the inventory as a scrolling list of eight names, the text
// of the item under the cursor below it, and the hero choice for a usable
// item. The page and description drawings serve the shops as well.
#pragma once

namespace velmora {

// Names of inventory slots top..top+7 from (x, y), 13 pixels apart; empty
// slots stay blank. Presents.
void drawInventoryPage(int x, int y, int top);

// Empties the description window and writes the item's text as one line,
// cut at the window's inner edge. Does not present.
void drawDescription(int x, int y, int item);

// The main menu's ITEMS entry; returns with selection 0.
void itemsMenu();

// The scrolling list; a start of -1 keeps the current selection. Returns with
// selection 0, after using the item if one was chosen.
void itemList(int lastRow, int x, int y, int rowStep, int start);

// Asks for the hero beside the summary lines and uses the item on them.
void chooseItemTarget(int item);

}  // namespace velmora
