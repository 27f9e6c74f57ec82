// The heroes' starting values and the two inventory operations.
#include "game/party.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <string>

namespace velmora {
namespace {

// Clears every slot, including those past the usable ones. Item 0 marks an empty slot.
void emptyInventory() { std::memset(inventory, 0, sizeof inventory); }

// The inventory's filled slots, slot -> item.
std::map<int, int> carried() {
  // Comparing the whole map checks in one step that the right slot changed and the others did not.
  // It covers all slots, so an item in slot 145 shows too.
  std::map<int, int> filled;
  for (int slot = 0; slot < inventorySlots; ++slot)
    if (inventory[slot] != 0) filled[slot] = inventory[slot];
  return filled;
}

TEST(Party, StartingValues) {
  party[firstHero].facing = 6;  // the walking state is the map's, left as it is
  // Values that differ from the starting ones, so the checks below fail if initParty leaves any of
  // them as it was.
  party[secondHero].weapon = 4;
  inventory[3] = 9;
  gold = 5;
  initParty();
  const PartyMember& tobin = party[firstHero];
  const PartyMember& mireth = party[secondHero];
  EXPECT_STREQ(tobin.name, "Tobin");
  EXPECT_STREQ(mireth.name, "Mireth");
  EXPECT_EQ(tobin.facing, 6);
  // One row per field, with a getter so that the same two checks serve them all. The second hero's
  // hp of 1120 is above the hpMax of 1100: initParty sets the values without capping them.
  const struct {
    const char* field;
    std::int16_t tobin, mireth;
    std::function<std::int16_t(const PartyMember&)> get;
  } values[] = {
      {"hp", 1110, 1120, [](auto& m) { return m.hp; }},
      {"tp", 5, 10, [](auto& m) { return m.tp; }},
      {"hpMax", 1150, 1100, [](auto& m) { return m.hpMax; }},
      {"tpMax", 25, 50, [](auto& m) { return m.tpMax; }},
      {"strength", 15, 11, [](auto& m) { return m.strength; }},
      {"agility", 7, 9, [](auto& m) { return m.agility; }},
      {"stamina", 5, 8, [](auto& m) { return m.stamina; }},
      {"vitality", 9, 5, [](auto& m) { return m.vitality; }},
      {"experience", 0, 0, [](auto& m) { return m.experience; }},
      {"neededForLevelUp", 150, 125, [](auto& m) { return m.neededForLevelUp; }},
      {"level", 1, 1, [](auto& m) { return m.level; }},
      {"weapon", 0, 0, [](auto& m) { return m.weapon; }},
      {"armour", 0, 0, [](auto& m) { return m.armour; }},
      {"shield", 0, 0, [](auto& m) { return m.shield; }},
      {"gloves", 0, 0, [](auto& m) { return m.gloves; }},
      {"helmet", 0, 0, [](auto& m) { return m.helmet; }},
  };
  for (const auto& value : values) {
    EXPECT_EQ(value.get(tobin), value.tobin) << value.field;
    EXPECT_EQ(value.get(mireth), value.mireth) << value.field;
  }
  EXPECT_EQ(gold, 27650);
  EXPECT_TRUE(carried().empty());
}

TEST(Party, AddAndRemoveItems) {
  // Fills only the slots that items may be stored in, so the pack counts as full while the slots
  // beyond stay empty.
  const auto full = [] {
    for (int slot = 0; slot < usableInventorySlots; ++slot) inventory[slot] = 1;
  };
  const auto hole = [] {
    inventory[0] = 5;
    inventory[2] = 6;
  };
  const auto twoCopies = [] {
    inventory[4] = 7;
    inventory[9] = 7;
  };
  std::map<int, int> allOnes;
  for (int slot = 0; slot < usableInventorySlots; ++slot) allOnes[slot] = 1;
  // Each case gives the starting pack, the call's item, the slot it should report and the whole
  // pack afterwards. Item numbers are cut to eight bits: 300 is stored as 300 - 256 = 44, and
  // removing 263 takes out a 7.
  const struct {
    const char* name;
    std::function<void()> setUp;
    bool adding;
    int item;
    int slot;  // filled or emptied, -1 for none
    std::map<int, int> after;
  } cases[] = {
      {"the first hole is filled", hole, true, 3, 1, {{0, 5}, {1, 3}, {2, 6}}},
      {"only the low eight bits are kept", [] {}, true, 300, 0, {{0, 44}}},
      {"a full pack takes nothing", full, true, 2, -1, allOnes},
      {"the copy in the lowest slot goes", twoCopies, false, 7, 4, {{9, 7}}},
      {"removing compares the low eight bits", twoCopies, false, 256 + 7, 4, {{9, 7}}},
      {"an item not carried changes nothing", hole, false, 9, -1, {{0, 5}, {2, 6}}},
      {"slots past 139 are never searched", [] { inventory[145] = 8; }, false, 8, -1, {{145, 8}}},
  };
  for (const auto& c : cases) {
    emptyInventory();
    c.setUp();
    // Each operation comes in two forms, one reporting the slot and one not. Both run from the
    // same starting pack, and the pack compared at the end is the one left by addItem or
    // removeItem.
    if (c.adding) {
      EXPECT_EQ(storeItem(c.item), c.slot) << c.name;
      // Without this reset the second call would find the first one's item in place: in the first
      // case slot 1 would be taken, and the new copy would go to slot 3.
      emptyInventory();
      c.setUp();
      EXPECT_EQ(addItem(c.item), c.slot >= 0) << c.name;
    } else {
      EXPECT_EQ(takeItem(c.item), c.slot) << c.name;
      emptyInventory();
      c.setUp();
      removeItem(c.item);
    }
    EXPECT_EQ(carried(), c.after) << c.name;
  }
}

// Gold may go below zero, but a sum outside the 32-bit range stops at the nearer limit: INT32_MAX
// - 5 plus 10 gives INT32_MAX and does not wrap round to a negative amount.
TEST(Party, GoldStopsAtTheLimitsOfItsRange) {
  const struct {
    std::int32_t start, change, after;
  } cases[] = {
      {50, -100, -50},
      {INT32_MAX - 5, 10, INT32_MAX},
      {INT32_MIN + 5, -10, INT32_MIN},
  };
  for (const auto& c : cases) {
    gold = c.start;
    changeGold(c.change);
    EXPECT_EQ(gold, c.after) << c.start << " + " << c.change;
  }
}

}  // namespace
}  // namespace velmora
