#include "menus/shops.h"

#include <algorithm>
#include <cstdio>

#include "assets/shop_tables.h"
#include "game/item_database.h"
#include "game/party.h"
#include "menus/items_menu.h"
#include "menus/main_menu.h"
#include "menus/scrolling_list.h"
#include "menus/shop_texts.h"
#include "menus/window_layout.h"
#include "platform/frame_buffers.h"
#include "platform/keyboard.h"
#include "ui/cursor.h"
#include "ui/text.h"
#include "ui/text_box.h"
#include "ui/window_places.h"
#include "ui/windows.h"

namespace velmora {

std::int16_t shopStock[shopStockSize];

namespace {

constexpr int pageRows = 8;
constexpr int listX = firstLineX(windowAt(itemListPlace)), listY = 32;
constexpr int listCursorX = cursorLeftOf(windowAt(itemListPlace));
constexpr int priceX = firstLineX(windowAt(pricePlace)), nameX = firstLineX(windowAt(itemNamePlace));
constexpr int descriptionX = 70, descriptionY = 160;
constexpr int movedGoldX = 5, movedGoldY = 90;
constexpr int notShown = -1;  // no entry is -1, so the next pass draws price and name

// What differs between buying and selling.
struct ShopScreen {
  std::int16_t* list;  // shopStock or inventory, 150 entries each
  void (*drawPage)(int x, int y, int top);
  bool selling;
  const char* question;
  const char* firstChoice;
};

std::int16_t entryAt(const ShopScreen& screen, int entry) {
  return entry >= 0 && entry < shopStockSize ? screen.list[entry] : std::int16_t{0};
}

// Buying costs the price; selling pays half of it, rounded down.
int priceOf(const ShopScreen& screen, int item) {
  const std::int16_t price = ItemRecord(carriedItem(item)).price();
  return screen.selling ? price >> 1 : price;
}

void drawPriceAndName(const ShopScreen& screen, int item) {
  char price[24];
  if (item == 0)
    std::snprintf(price, sizeof price, "Price: None");
  else
    std::snprintf(price, sizeof price, "Price: %i", priceOf(screen, item));
  redrawWindow(priceWindow);
  redrawWindow(itemNameWindow);
  drawString(priceX, 50, price);
  drawString(nameX, 25, ItemRecord(carriedItem(item)).name());  // item 0's name on an empty row
}

// A purchase that no free slot can hold takes no gold and changes nothing.
bool carryOut(const ShopScreen& screen, int entry, int item) {
  if (screen.selling) {
    if (entry >= 0 && entry < shopStockSize) screen.list[entry] = 0;
    changeGold(priceOf(screen, item));
    return true;
  }
  if (!addItem(item)) {
    textBox(noRoomText, sizeof noRoomText);
    return false;
  }
  changeGold(-priceOf(screen, item));
  return true;
}

// Returns true when the transaction was carried out.
bool confirm(const ShopScreen& screen, int top, int item) {
  const std::uint8_t savedX = cursorX, savedY = cursorY;
  const std::int16_t row = selection;
  // Saved now rather than with the list: the question window's area takes in
  // the price window's bottom row, which its closing must put back.
  saveWindowBackground(confirmQuestionWindow);
  saveWindowBackground(confirmChoiceWindow);
  openWindow(confirmQuestionWindow);
  drawString(230, 75, screen.question);
  presentFrame();
  openWindow(confirmChoiceWindow);
  drawString(250, 113, screen.firstChoice);
  drawString(250, 128, "Cancel");
  presentFrame();
  selectFromList(1, 230, 113, 15, 0);
  closeWindow(confirmChoiceWindow);
  closeWindow(confirmQuestionWindow);
  bool done = false;
  if (selection == 0 && carryOut(screen, top + row, item)) {
    redrawWindow(itemListWindow);
    screen.drawPage(listX, listY, top);
    redrawWindow(goldWindow);
    drawGold(movedGoldX + 10, movedGoldY);
    done = true;
  }
  cursorX = savedX;
  cursorY = savedY;
  selection = row;
  return done;
}

void shopListLoop(const ShopScreen& screen, int lastRow, int x, int y, int rowStep, int start) {
  selection = static_cast<std::int16_t>(start);
  cursorX = static_cast<std::uint8_t>(x);
  cursorY = static_cast<std::uint8_t>(y);
  int top = 0;
  int shownEntry = notShown;
  // The gold window moves beside the list while the screen runs.
  const std::int16_t goldX = goldWindow.x, goldY = goldWindow.y;
  goldWindow.x = movedGoldX;
  goldWindow.y = movedGoldY;
  // Saved while the map is still uncovered there; priceWindow was saved when
  // the visit began.
  saveWindowBackground(itemNameWindow);
  openWindow(priceWindow);
  openWindow(itemNameWindow);
  saveWindowBackground(goldWindow);
  openWindow(goldWindow);
  drawGold(movedGoldX + 10, movedGoldY);

  for (;;) {
    // Price and name follow the entry under the cursor, which a scroll on the
    // top or bottom row changes under an unmoved cursor: the price shown is
    // the price paid.
    if (top + selection != shownEntry) {
      shownEntry = top + selection;
      drawPriceAndName(screen, entryAt(screen, shownEntry));
    }
    presentCursorFrame(
        [&] { drawDescription(descriptionX, descriptionY, entryAt(screen, top + selection)); });
    stepScrollingList({itemListWindow, screen.drawPage, listX, listY}, lastRow, rowStep, top);
    if (keyDown(key::esc)) break;
    const std::int16_t item = entryAt(screen, top + selection);
    if (keyDown(key::space) && item != 0 && confirm(screen, top, item)) shownEntry = notShown;
  }

  selection = -1;
  closeWindow(goldWindow);
  closeWindow(shopPromptWindow);
  closeWindow(priceWindow);
  closeWindow(itemNameWindow);
  closeWindow(itemListWindow);
  goldWindow.x = goldX;
  goldWindow.y = goldY;
}

void runListScreen(const ShopScreen& screen) {
  delayMs(200);
  saveWindowBackground(descriptionWindow);
  openWindow(descriptionWindow);
  saveWindowBackground(itemListWindow);
  openWindow(itemListWindow);
  screen.drawPage(listX, listY, 0);
  drawDescription(descriptionX, descriptionY, entryAt(screen, 0));
  shopListLoop(screen, pageRows - 1, listCursorX, listY, linePitch, 0);
  closeWindow(descriptionWindow);
}

void fillShopStock(int shopNumber) {
  std::fill(std::begin(shopStock), std::end(shopStock), std::int16_t{0});
  // Shops without a stock list of their own sell nothing.
  if (shopNumber < 0 || shopNumber >= stockListCount) return;
  const std::uint8_t* list = stockLists[shopNumber];
  const int count = std::min<int>(list[0], shopStockSize);
  for (int entry = 0; entry < count; ++entry) shopStock[entry] = list[1 + entry];
}

void openPrompt(const char* prompt) {
  saveWindowBackground(shopPromptWindow);
  openWindow(shopPromptWindow);
  drawString(15, 10, prompt);
  presentFrame();
}

bool talks(int shopNumber) { return shopNumber >= 0 && shopNumber < shopTextCount; }

}  // namespace

void drawStockPage(int x, int y, int top) {
  setDrawTarget(VSCREEN);
  for (int row = 0; row < pageRows; ++row) {
    const int entry = top + row;
    const std::int16_t item = entry < shopStockSize ? shopStock[entry] : std::int16_t{0};
    if (item != 0) drawString(x, y + linePitch * row, ItemRecord(carriedItem(item)).name());
  }
  waitRetrace();
  presentFrame();
}

void buyScreen() { runListScreen({shopStock, drawStockPage, false, "Buy this?", "Buy it!"}); }

void sellScreen() { runListScreen({inventory, drawInventoryPage, true, "Sell this?", "Sell it!"}); }

void visitShop(int shopNumber) {
  setDrawTarget(VSCREEN);
  if (talks(shopNumber)) textBox(greetings[shopNumber], shopTextBytes);
  // The price window opens later, over the list screens; its background is
  // taken now, while the map is still uncovered there.
  saveWindowBackground(shopMenuWindow);
  saveWindowBackground(priceWindow);
  openWindow(shopMenuWindow);
  drawString(170, 90, "Buy");
  drawString(170, 100, "Sell");
  drawString(170, 110, "Exit");
  selectFromList(2, 150, 90, 10, 0);
  closeWindow(shopMenuWindow);
  if (selection == 0) {
    fillShopStock(shopNumber);
    openPrompt("Purchase?");
    buyScreen();
  }
  // A finished buy screen leaves selection at -1.
  if (selection == 1) {
    openPrompt("Sell What?");
    sellScreen();
  }
  if (talks(shopNumber)) textBox(farewells[shopNumber], shopTextBytes);
  setDrawTarget(VSCREEN);
}

}  // namespace velmora
