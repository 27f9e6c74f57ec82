// "items.dat", the fuzz bytes laid over the real one: every record 0..255 is
// carried, listed, described, equipped, used and met on the map, and every
// shop is visited.
#include <cstring>

#include "app/lifecycle.h"
#include "game/item_database.h"
#include "game/item_effects.h"
#include "game/party.h"
#include "menus/equipment.h"
#include "menus/items_menu.h"
#include "menus/main_menu.h"
#include "menus/shops.h"
#include "platform/keyboard.h"
#include "targets.h"
#include "world/exploration.h"
#include "world/map.h"
#include "world/map_drawing.h"
#include "world/view.h"

namespace velmora::fuzz {

namespace {

constexpr int carriedNumbers = 256;

void listEverything() {
  for (int first = 0; first < carriedNumbers; first += usableInventorySlots) {
    std::memset(inventory, 0, sizeof inventory);
    for (int item = first; item < first + usableInventorySlots && item < carriedNumbers; ++item)
      addItem(item);
    openMainMenu();
    for (int top = 0; top <= inventorySlots - 8; top += 8) drawInventoryPage(110, 32, top);
    for (int slot = 0; slot < inventorySlots; ++slot) drawDescription(70, 160, inventory[slot]);
    for (int hero = 0; hero < 2; ++hero) {
      for (int row = 0; row < equipmentRows; ++row) equipmentSlot(hero, row) = inventory[row + 5 * hero];
      drawEquipmentPage(hero);
      for (int row = 0; row < equipmentRows; ++row) chooseEquipment(hero, row);
    }
    closeMainMenu();
  }
  for (int item = 0; item < carriedNumbers; ++item) {
    drawItemStats(item);
    if (ItemRecord(item).kind() == usable) useItem(item % 2, item);
  }
}

bool emptyRecord(int item) {
  const std::uint8_t* record = itemDatabase + item * itemRecordBytes;
  for (std::size_t at = 0; at < itemRecordBytes; ++at)
    if (record[at] != 0) return false;
  return true;
}

// Each item the table defines in turn in front of the hero, on a closed chest.
void meetEverythingOnTheMap() {
  viewX = 13;
  viewY = 8;
  loadMap("maps.001");
  party[firstHero].facing = 0;
  const std::size_t cell = cellIndex(heroColumn() + 1, heroRow());
  for (int item = 1; item < carriedNumbers; ++item) {
    if (emptyRecord(item)) continue;
    itemLayer[cell * 2] = static_cast<std::uint8_t>(item);
    groundLayer[cell] = 180;
    interact();
  }
  drawMapFrame(false, 0, 0);
}

void useTheItems() {
  startUp();
  listEverything();
  meetEverythingOnTheMap();
  for (int shop = 0; shop < 8; ++shop) visitShop(shop);
  shutDown();
}

}  // namespace

Outcome runItems(const std::uint8_t* data, std::size_t size) {
  writeDataFile("items.dat", laidOver(baseItems(), data, size));
  writeDataFile("maps.001", baseMap());
  return runGame(heldFromStart({key::space, key::esc, key::leftShift}), 30000, useTheItems);
}

}  // namespace velmora::fuzz
