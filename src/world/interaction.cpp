// Space on the map: the hero acts on the cell in front of him. What lies there
// is an item of the database; chests are ground tiles 180 (closed) and 181.
#include "world/interaction.h"

#include <cstdio>

#include "game/item_database.h"
#include "game/item_record.h"
#include "game/party.h"
#include "menus/shops.h"
#include "ui/text_box.h"
#include "world/map.h"
#include "world/view.h"

namespace velmora {

namespace {

constexpr std::uint8_t closedChest = 180, openChest = 181;

void showMessage(const char* format, std::string_view name) {
  char message[64];
  std::snprintf(message, sizeof message, format, static_cast<int>(name.size()), name.data());
  textBox(message, sizeof message);
}

// false when the item could not be taken and stays where it lies.
bool pickUp(int item, const Cell& cell) {
  const std::string_view name = ItemRecord(item).name();
  // A full pack leaves the item where it lies instead of losing it.
  if (!addItem(item)) {
    showMessage("Your pack is full. The %.*s stays where it is.", name);
    return false;
  }
  showMessage("You found a %.*s!", name);
  clearItemAt(cell.column, cell.row);
  return true;
}

}  // namespace

void interact() {
  const Cell cell = cellInFacing(heroColumn(), heroRow(), party[firstHero].facing);
  const std::uint8_t item = itemAt(cell.column, cell.row);
  if (item == 0) return;
  const ItemRecord record(item);
  if (record.pickUp() != 0) {
    if (!pickUp(item, cell)) return;  // nor does a chest open on an item left inside
  } else if (record.shopNumber() != 0) {
    visitShop(record.shopNumber());
  } else {
    textBox(itemTextForTextBox(item), itemField::textBytes);
  }
  const std::uint8_t ground = groundAt(cell.column, cell.row);
  if (ground == closedChest) {
    setGroundAt(cell.column, cell.row, openChest);
  } else if (ground == openChest) {
    char empty[] = "Its...empty!";
    textBox(empty, sizeof empty);
  }
}

}  // namespace velmora
