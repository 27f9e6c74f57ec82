/*
 * Runs the inventory list and the use of an item from it. itemsMenu opens the windows and hands
 * over to itemList, whose top + selection is the inventory slot under the cursor; a usable choice
 * goes on to chooseItemTarget, which applies it to a hero. The shared selection serves these lists
 * in turn and is 0 again on return.
 */
#include "menus/items_menu.h"

#include "game/item_database.h"
#include "game/item_effects.h"
#include "game/party.h"
#include "menus/main_menu.h"
#include "menus/scrolling_list.h"
#include "menus/window_layout.h"
#include "platform/frame_buffers.h"
#include "platform/keyboard.h"
#include "ui/cursor.h"
#include "ui/text.h"

namespace velmora {

namespace {

constexpr int pageRows = 8;

int listX() { return firstLineX(itemListWindow); }
int listY() { return itemListWindow.y - itemListWindow.height / 2 + 12; }
int descriptionX() { return descriptionWindow.x + 20; }
int descriptionY() { return firstLineY(descriptionWindow); }

// The longest start of the text that ends inside the window's interior, so
// that a long description never reaches the map beside the window.
std::string_view fittingDescription(std::string_view text, int x) {
  int width = 0;
  std::size_t length = 0;
  while (length < text.size()) {
    const int advance = characterAdvance(static_cast<std::uint8_t>(text[length]));
    // Tested before the character counts, so a text ending exactly at the edge still fits: from x
    // 20 to an edge at 300, 35 characters of 8 pixels.
    if (x + width + advance > interiorEnd(descriptionWindow)) break;
    width += advance;
    ++length;
  }
  return text.substr(0, length);
}

// False for an empty slot and for equipment, so Space on those leaves the list running.
bool usableAt(int slot) {
  const std::int16_t item = inventoryAt(slot);
  return item != noItem && ItemRecord(carriedItem(item)).kind() == usable;
}

}  // namespace

void drawInventoryPage(int x, int y, int top) {
  setDrawTarget(VSCREEN);
  for (int row = 0; row < pageRows; ++row) {
    const std::int16_t item = inventoryAt(top + row);
    if (item != noItem) drawString(x, y + linePitch * row, ItemRecord(carriedItem(item)).name());
  }
  waitRetrace();
  presentFrame();
}

void drawDescription(int x, int y, int item) {
  setDrawTarget(VSCREEN);
  redrawWindow(descriptionWindow);
  drawString(x, y, fittingDescription(ItemRecord(carriedItem(item)).text(), x));
}

void itemsMenu() {
  delayMs(200);
  saveWindowBackground(descriptionWindow);
  openWindow(descriptionWindow);
  saveWindowBackground(itemListWindow);
  openWindow(itemListWindow);
  drawInventoryPage(listX(), listY(), 0);
  drawDescription(descriptionX(), descriptionY(), inventoryAt(0));
  itemList(pageRows - 1, cursorLeftOf(itemListWindow), listY(), linePitch, 0);
  // Only this window is left to close: itemList closes its own.
  closeWindow(descriptionWindow);
}

void itemList(int lastRow, int x, int y, int rowStep, int start) {
  cursorX = static_cast<std::uint8_t>(x);
  cursorY = static_cast<std::uint8_t>(y);
  if (start != -1) selection = static_cast<std::int16_t>(start);
  int top = 0;
  for (;;) {
    // The drawing captures top and selection's current values by reference, so the text follows
    // each step of the list.
    presentCursorFrame(
        [&] { drawDescription(descriptionX(), descriptionY(), inventoryAt(top + selection)); });
    stepScrollingList({itemListWindow, drawInventoryPage, listX(), listY()}, lastRow, rowStep, top);
    if (keyDown(key::esc)) {
      selection = -1;
      break;
    }
    if (keyDown(key::space) && usableAt(top + selection)) break;
  }
  closeWindow(itemListWindow);
  // The slot's item is read before chooseItemTarget runs its own list and overwrites selection.
  if (selection != -1) chooseItemTarget(inventoryAt(top + selection));
  // 0 is the ITEMS row; a -1 from Esc would end runMainMenu's loop as well.
  selection = 0;
  delayMs(200);
}

void chooseItemTarget(int item) {
  delayMs(200);
  for (;;) {
    selectFromList(1, cursorLeftOf(heroLineWindow1), firstLineY(heroLineWindow1), 20, 0);
    setDrawTarget(VSCREEN);
    if (keyDown(key::space) && selection == firstHero) {
      useItem(firstHero, item);
      redrawPartySummaries();
      break;
    }
    if (keyDown(key::space) && selection == secondHero) {
      useItem(secondHero, item);
      redrawPartySummaries();
      break;
    }
    if (selection == -1) break;
  }
  selection = 0;
  delayMs(200);
}

}  // namespace velmora
