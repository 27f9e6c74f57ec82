// Item records that an item table got wrong or left odd: texts that fill
// their fields, every kind, user and shop number, and item numbers 256..499.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/item_database.h"
#include "game/party.h"
#include "menus/equipment.h"
#include "menus/shops.h"
#include "world/interaction.h"
#include "world/world_fixture.h"

namespace velmora {
namespace {

class BadItems : public testing::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    load(testing::MapFile());
    party[firstHero].facing = 0;  // facing the cell (24, 15)
  }
  void holdKeys(std::initializer_list<std::uint8_t> codes) {
    for (std::uint8_t code : codes) testing::holdKey(code, true);
  }
  void placeInFront(int item) {
    const std::size_t cell = cellIndex(24, 15) * 2;
    itemLayer[cell] = static_cast<std::uint8_t>(item);
    itemLayer[cell + 1] = 0;
  }
  std::vector<std::uint8_t> tableBytes() { return {itemDatabase, itemDatabase + itemDatabaseBytes}; }
};

TEST_F(BadItems, NamesAndTextsFillingTheirFieldsStayInsideThem) {
  std::uint8_t* sign = item(7);
  std::uint8_t* chest = item(8);
  std::fill(sign + itemField::text, sign + itemField::text + itemField::textBytes, 'T');
  std::fill(chest + itemField::name, chest + itemField::name + itemField::nameBytes, 'N');
  std::fill(chest + itemField::text, chest + itemField::text + itemField::textBytes, 'X');
  writeInt16(chest + itemField::pickUp, 1);
  writeInt16(sign + itemField::hpEffect, 0x1234);
  const auto before = tableBytes();
  holdKeys({key::space});
  placeInFront(7);
  interact();  // the sign's text, typed whole
  placeInFront(8);
  interact();  // "You found a NNNN...!"
  EXPECT_EQ(inventory[0], 8);
  EXPECT_EQ(itemAt(24, 15), 0);
  // The text box had no room to break the unbroken texts: nothing changed.
  EXPECT_EQ(tableBytes(), before);
  EXPECT_EQ(ItemRecord(8).name(), std::string(20, 'N'));
}

TEST_F(BadItems, EveryKindAndUserIsOfferedOnlyWhereItFits) {
  holdKeys({key::esc});  // each candidate list closes at once, unchanged
  const ItemKind slotKind[equipmentRows] = {weapon, armour, shield, helmet, gloves};
  // Item n has kind n: the pack holds every kind at once, in two halves.
  for (int n = 1; n < 256; ++n) item(n)[itemField::kind] = static_cast<std::uint8_t>(n);
  for (int user : {0, 1, 2, 3, 255}) {
    for (int n = 1; n < 256; ++n) item(n)[itemField::user] = static_cast<std::uint8_t>(user);
    for (int first : {1, 106}) {
      for (int slot = 0; slot < inventorySlots; ++slot)
        inventory[slot] = static_cast<std::int16_t>(first + slot);
      for (int hero = 0; hero < 2; ++hero)
        for (int row = 0; row < equipmentRows; ++row) {
          SCOPED_TRACE(::testing::Message()
                       << "user " << user << " from " << first << " hero " << hero << " row " << row);
          chooseEquipment(hero, row);
          const bool carried = slotKind[row] >= first;
          const bool offered = carried && (hero == 0 ? user != 2 : user != 1);
          std::vector<std::int16_t> expected(candidateListSize, 0);
          expected[0] = nothingEntry;
          if (offered) expected[1] = slotKind[row];
          EXPECT_EQ(std::vector<std::int16_t>(std::begin(candidateList), std::end(candidateList)), expected);
          EXPECT_EQ(equipmentSlot(hero, row), 0);
        }
    }
  }
}

TEST_F(BadItems, EveryShopNumberOpensAShopThatSellsOrSaysNothingBeyondItsTables) {
  // Space chooses Buy, Esc leaves the list at once: no sale, no purchase.
  holdKeys({key::space, key::esc});
  item(9)[itemField::shopNumber] = 0;
  for (int shop = 1; shop < 256; ++shop) {
    item(9)[itemField::shopNumber] = static_cast<std::uint8_t>(shop);
    placeInFront(9);
    const std::vector<std::uint8_t> screen(VSCREEN, VSCREEN + vscreenBytes);
    interact();
    ASSERT_EQ(std::vector<std::uint8_t>(VSCREEN, VSCREEN + vscreenBytes), screen) << shop;
    ASSERT_EQ(gold, 27650) << shop;
    ASSERT_EQ(inventory[0], 0) << shop;
    const bool stocked = shop == 1 || shop == 2;
    ASSERT_EQ(shopStock[0] != 0, stocked) << shop;
  }
}

TEST_F(BadItems, NumbersFrom256To499AreNamedNowhereTheLowByteIsTheItem) {
  defineItem(44, "Low byte", "", 1, 0);
  defineItem(300, "Never carried", "", 1, 0);
  const struct { int number, carried; } cases[] = {{256, 0}, {300, 44}, {499, 243}};
  for (const auto& c : cases) EXPECT_EQ(carriedItem(c.number), c.carried);
  EXPECT_TRUE(addItem(300));
  EXPECT_EQ(inventory[0], 44);
  // A map word naming 300 holds item 44.
  placeInFront(0);
  itemLayer[cellIndex(24, 15) * 2] = 300 & 0xFF;
  itemLayer[cellIndex(24, 15) * 2 + 1] = 300 >> 8;
  testing::holdKey(key::space, true);
  interact();
  EXPECT_EQ(inventory[1], 44);
}

}  // namespace
}  // namespace velmora
