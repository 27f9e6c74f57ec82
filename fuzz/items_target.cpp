// "items.dat" with one record chosen and patched by the input, met on one
// screen: the items page with its description, the equipment page and its
// candidate list, the stats window and the item's use, a chest on the map, or
// a shop. Any record of the table can be reached, and the bytes past the
// record patch the ones after it.
//
// Input: a 16-bit little-endian record number (modulo 500), a byte choosing
// the screen and the hero, a byte of held keys (bit 0 Esc, 1 Down, 2 Up,
// 3 Enter; Space and Left Shift always, so that every text box passes at
// once), then the bytes laid over the table from the record's start.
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
#include "world/interaction.h"
#include "world/map.h"
#include "world/map_drawing.h"
#include "world/map_file_layout.h"
#include "world/view.h"

namespace velmora::fuzz {

namespace {

constexpr Budget budget{400, 80};
constexpr int screenCount = 5;
constexpr std::uint8_t closedChest = 180;

void meet(int record, int screen, int hero) {
  startUp();
  addItem(record);
  switch (screen) {
    case 0:
      openMainMenu();
      drawInventoryPage(110, 32, 0);
      drawDescription(70, 160, record);
      closeMainMenu();
      break;
    case 1:
      for (int row = 0; row < equipmentRows; ++row)
        equipmentSlot(hero, row) = static_cast<std::int16_t>(record);
      openMainMenu();
      drawEquipmentPage(hero);
      chooseEquipment(hero, record % equipmentRows);
      closeMainMenu();
      break;
    case 2:
      openMainMenu();
      drawItemStats(record);
      if (ItemRecord(record).kind() == usable) useItem(hero, record);
      closeMainMenu();
      break;
    case 3: {
      // On a closed chest in front of the hero at the start of the first map.
      viewX = startViewX;
      viewY = startViewY;
      loadMap("maps.001");
      party[firstHero].facing = facingRight;
      const std::size_t cell = cellIndex(heroColumn() + 1, heroRow());
      itemLayer[cell * 2] = static_cast<std::uint8_t>(record);
      itemLayer[cell * 2 + 1] = static_cast<std::uint8_t>(record >> 8);
      groundLayer[cell] = closedChest;
      interact();
      break;
    }
    default:
      visitShop(ItemRecord(record).shopNumber());
      break;
  }
  shutDown();
}

}  // namespace

Outcome runItems(const std::uint8_t* data, std::size_t size) {
  std::uint8_t header[4] = {};
  const std::size_t headerBytes = std::min(size, sizeof header);
  std::memcpy(header, data, headerBytes);
  data += headerBytes;
  size -= headerBytes;
  const int record = (header[0] | header[1] << 8) % itemRecordCount;
  const int screen = header[2] % screenCount, hero = header[2] / screenCount % 2;
  const std::size_t at = static_cast<std::size_t>(record) * itemRecordBytes;
  Patches patches;
  for (std::size_t i = 0; i < size; ++i) patches.set(at + i, data[i]);
  writePatchedFile("items.dat", baseItems(), patches, std::max(baseItems().size(), at + size));
  writeBaseFile("maps.001", baseMap());
  std::vector<std::uint8_t> keys = {key::leftShift, key::space};
  const std::uint8_t choices[] = {key::esc, key::down, key::up, key::enter};
  for (int bit = 0; bit < 4; ++bit)
    if (header[3] & (1 << bit)) keys.push_back(choices[bit]);
  std::vector<KeyEvent> events;
  for (std::uint8_t code : keys) {
    auto held = heldFromStart({code});
    events.insert(events.end(), held.begin(), held.end());
  }
  return runGame(std::move(events), budget, [&] { meet(record, screen, hero); });
}

}  // namespace velmora::fuzz
