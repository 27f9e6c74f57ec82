// Using an item: capped, signed sums, gold and the copy consumed.
#include "game/item_effects.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "game/item_table.h"
#include "game/party.h"
#include "support/screen_fixture.h"

namespace velmora {
namespace {

// Each test starts from a cleared item table and the heroes' starting values. The screen fixture's
// own set-up runs first.
class ItemEffects : public testing::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    testing::clearItemTable();
    initParty();
  }
};

TEST_F(ItemEffects, UseItem) {
  // The expected numbers build on initParty: the first hero has hp 1110 of 1150 and tp 5 of 25,
  // the second hp 1120 of 1100 and tp 10 of 50, with 27650 gold. So a harm of 2000 gives 1110 -
  // 2000 = -890, while an item with no effect still brings the second hero down to 1100. In the
  // last case -32000 - 1000 would be -33000, and the sum stops at -32768.
  const struct {
    const char* name;
    testing::TestItem item;
    int hero;
    // Runs after the common reset, so it can override a starting value.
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
    // Earlier cases change hp, tp, gold and the inventory, and this puts them all back.
    initParty();
    testing::putItem(1, c.item);
    // Two copies, so the checks can tell which one was consumed and that only one was.
    inventory[2] = 1;
    inventory[6] = 1;
    c.setUp();
    useItem(c.hero, 1);
    EXPECT_EQ(party[c.hero].hp, c.hp) << c.name;
    EXPECT_EQ(party[c.hero].tp, c.tp) << c.name;
    EXPECT_EQ(gold, c.gold) << c.name;
    EXPECT_EQ(inventory[2], 0) << c.name;  // the copy in the lowest slot
    EXPECT_EQ(inventory[6], 1) << c.name;
    // The other hero must be untouched. When that is the second hero, hp stays at 1120 although
    // the maximum is 1100, which shows that the cap reaches only the target.
    const PartyMember& other = party[c.hero == firstHero ? secondHero : firstHero];
    EXPECT_EQ(other.hp, c.hero == firstHero ? 1120 : 1110) << c.name;
  }
}

}  // namespace
}  // namespace velmora
