// Using an item: capped, signed sums, gold, the copy consumed and both
// summary lines of the open main menu redrawn.
#include "game/item_effects.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "game/item_table.h"
#include "game/party.h"
#include "menus/main_menu.h"
#include "menus/screen_text.h"
#include "support/screen_fixture.h"

namespace velmora {
namespace {

class ItemEffects : public testing::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    testing::clearItemTable();
    initParty();
  }
};

TEST_F(ItemEffects, UseItem) {
  const struct {
    const char* name;
    testing::TestItem item;
    int hero;
    std::function<void()> setUp;
    std::int16_t hp, tp;  // of the target afterwards
    std::int32_t gold;
  } cases[] = {
      {"the heal is capped at the maximum",
       {.kind = usable, .hpEffect = 150},
       secondHero,
       [] {},
       1100,
       10,
       27650},
      {"a harm larger than hp leaves it negative",
       {.kind = usable, .hpEffect = -2000},
       firstHero,
       [] {},
       -890,
       5,
       27650},
      {"techpoints are capped too", {.kind = usable, .tpEffect = 100}, firstHero, [] {}, 1110, 25, 27650},
      {"all three effects apply",
       {.kind = usable, .hpEffect = 10, .tpEffect = -20, .goldEffect = 250},
       firstHero,
       [] {},
       1120,
       -15,
       27900},
      {"gold may go negative",
       {.kind = usable, .goldEffect = -100},
       firstHero,
       [] { gold = 50; },
       1110,
       5,
       -50},
      {"an item with no effect is still used, and caps",
       {.kind = usable},
       secondHero,
       [] {},
       1100,
       10,
       27650},
      {"sums past the 16-bit range stop at its limit",
       {.kind = usable, .hpEffect = -1000},
       firstHero,
       [] { party[firstHero].hp = -32000; },
       -32768,
       5,
       27650},
  };
  for (const auto& c : cases) {
    initParty();
    testing::putItem(1, c.item);
    inventory[2] = 1;
    inventory[6] = 1;
    c.setUp();
    useItem(c.hero, 1);
    EXPECT_EQ(party[c.hero].hp, c.hp) << c.name;
    EXPECT_EQ(party[c.hero].tp, c.tp) << c.name;
    EXPECT_EQ(gold, c.gold) << c.name;
    EXPECT_EQ(inventory[2], 0) << c.name;  // the copy in the lowest slot
    EXPECT_EQ(inventory[6], 1) << c.name;
    const PartyMember& other = party[c.hero == firstHero ? secondHero : firstHero];
    EXPECT_EQ(other.hp, c.hero == firstHero ? 1120 : 1110) << c.name;
  }
}

TEST_F(ItemEffects, BothSummaryLinesAreRedrawnWhicheverHeroWasTheTarget) {
  testing::putItem(1, {.kind = usable, .hpEffect = 30, .goldEffect = 5});
  inventory[0] = 1;
  saveWindowBackground(heroLineWindow1);
  saveWindowBackground(heroLineWindow2);
  useItem(secondHero, 1);
  EXPECT_EQ(testing::textAt(VSCREEN, 20, 15), "Tobin:");
  EXPECT_EQ(testing::textAt(VSCREEN, 20 + 8 * 6, 15), "HP 1110/1150 TP 5/25");
  EXPECT_EQ(testing::textAt(VSCREEN, 20, 35), "Mireth:");
  EXPECT_EQ(testing::textAt(VSCREEN, 20 + 8 * 7, 35), "HP 1100/1100 TP 10/50");
  // Two opening animations of five frames and two lines presented.
  EXPECT_EQ(machine.presents, 2 * (5 + 1));
}

}  // namespace
}  // namespace velmora
