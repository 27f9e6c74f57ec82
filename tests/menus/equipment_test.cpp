// The equipment screens: the page and its totals, the candidate list with the
// nothing entry, and what equipping does to the slots and the inventory.
#include "menus/equipment.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <vector>

#include "menus/menu_player.h"

namespace velmora {
namespace {

using testing::down;
using testing::esc;
using testing::Press;
using testing::space;

// These are item numbers, the values that inventory slots and equipment fields hold. 0 stands for
// an empty inventory slot and for an equipment slot never filled.
constexpr int sword = 4, vest = 5, axe = 11, staff = 10, dagger = 12;

// The fixture defines its own small set of items and drives the screens through the main menu, so
// the tests cover the way in and out as well as the choice itself.
class Equipment : public testing::MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    testing::putItem(sword, {.name = "Short Sword", .kind = weapon, .agility = 0, .power = 2, .damage = 5});
    testing::putItem(vest, {.name = "Quilted Vest", .kind = armour, .agility = -1, .damage = 7, .defend = 6});
    // A user number limits an item to one hero: 2 leaves the staff to the second hero and 1 leaves
    // the axe to the first. The sword and the dagger name no user and are open to both.
    testing::putItem(staff, {.name = "Ashwood Staff", .kind = weapon, .user = 2, .damage = 7});
    testing::putItem(axe, {.name = "Woodsman's Axe", .kind = weapon, .user = 1, .damage = 18});
    testing::putItem(dagger, {.name = "Dagger", .kind = weapon, .damage = 3});
  }

  // From the main menu: EQUIP, the hero, then the given presses on the slot
  // list and in the candidate list, then Esc on the slot list and the menu.
  void equip(int hero, std::vector<Press> onScreen, std::string snapshot = "") {
    // Two steps down from the top of the main menu reach EQUIP. The hero choice starts on the
    // first hero, so only the second needs another step.
    std::vector<Press> presses{down(), down(), space()};
    if (hero == secondHero) presses.push_back(down());
    presses.push_back(space());
    presses.insert(presses.end(), onScreen.begin(), onScreen.end());
    // The check runs before its key is pressed. Cursor column 30 belongs to the slot list, so this
    // also proves that the presses given have closed the candidate list.
    presses.push_back({.keys = {key::esc}, .check = [] { EXPECT_EQ(cursorX, 30); }, .snapshot = snapshot});
    // Back in the main menu the cursor still stands on EQUIP, two rows of 12 pixels below the
    // first row at 70.
    presses.push_back({.keys = {key::esc}, .check = [] { EXPECT_EQ(cursorY, 70 + 24); }});
    // The copy is compared after the menus have closed, so a window that was not fully restored
    // fails the test.
    const std::vector<std::uint8_t> map = screen;
    mainMenu(presses);
    EXPECT_EQ(screen, map);
  }

  // The key is the slot and the value the item, so a test can tell where an item went and not just
  // that it is carried. Empty slots are left out, and an empty map means an empty inventory.
  static std::map<int, int> carried() {
    std::map<int, int> filled;
    for (int slot = 0; slot < inventorySlots; ++slot)
      if (inventory[slot] != 0) filled[slot] = inventory[slot];
    return filled;
  }
};

TEST_F(Equipment, TheTotalsCountEverySlot) {
  PartyMember& tobin = party[firstHero];
  tobin.weapon = sword;
  tobin.armour = vest;
  // The nothing entry and a slot never filled both add nothing to the totals, but the page shows
  // "- Nothing -" for the first and leaves the second blank.
  tobin.helmet = nothingEntry;  // shield and gloves never filled
  testing::putItem(dagger,
                   {.name = "Cursed Dagger", .kind = weapon, .agility = -2, .damage = -5, .defend = -9});
  // A weapon in the glove slot still counts: the totals add the values of whatever is worn,
  // whatever its kind, and negative values lower them.
  tobin.gloves = dagger;
  redrawWindow(equipmentWindow);
  drawEquipmentPage(firstHero);
  EXPECT_EQ(testing::textAt(VSCREEN, 50, 20), "Tobin's Equipment:");
  EXPECT_EQ(testing::textAt(VSCREEN, 50, 35), "Wpn: Short Sword");
  EXPECT_EQ(testing::textAt(VSCREEN, 50, 45), "Armr: Quilted Vest");
  EXPECT_EQ(testing::textAt(VSCREEN, 50, 55), "Shld:");
  EXPECT_EQ(testing::textAt(VSCREEN, 50, 65), "Hlmt: - Nothing -");
  EXPECT_EQ(testing::textAt(VSCREEN, 50, 75), "Glvs: Cursed Dagger");
  EXPECT_EQ(testing::textAt(VSCREEN, 50, 90), "Total Attack: 7");  // 5 + 7 - 5
  // The sword gives 0, the vest 6 and the dagger -9. The total is shown below zero, not cut off at
  // it. Agility works out the same way: 0 - 1 - 2 = -3.
  EXPECT_EQ(testing::textAt(VSCREEN, 50, 100), "Total Defence: -3");
  EXPECT_EQ(testing::textAt(VSCREEN, 50, 110), "Total Agility: -3");
  EXPECT_EQ(testing::textAt(VSCREEN, 50, 120), "Total Power: 2");

  redrawWindow(itemStatsWindow);
  drawItemStats(dagger);
  EXPECT_EQ(testing::textAt(VSCREEN, 190, 20), "Cursed Dagger:");
  EXPECT_EQ(testing::textAt(VSCREEN, 190, 35), "Damage: -5");
  EXPECT_EQ(testing::textAt(VSCREEN, 190, 45), "Defend: -9");
  EXPECT_EQ(testing::textAt(VSCREEN, 190, 55), "Agility: -2");
  EXPECT_EQ(testing::textAt(VSCREEN, 190, 65), "Power: 0");
}

TEST_F(Equipment, EquippingAndUnequipping) {
  const struct {
    const char* name;
    std::function<void()> setUp;
    std::vector<Press> inList;  // after Space on the weapon row
    std::int16_t weapon;
    std::map<int, int> after;
  } cases[] = {
      {"a carried sword is worn", [] { ASSERT_TRUE(addItem(sword)); }, {down(), space()}, sword, {}},
      {"the sword worn before goes back",
       [] {
         // The worn sword goes into the first empty slot while the list is open. The dagger has
         // slot 0, so the sword gets slot 1 and is listed after it. One step down chooses the
         // dagger, slot 0 empties and the sword stays in slot 1.
         party[firstHero].weapon = sword;
         ASSERT_TRUE(addItem(dagger));
       },
       {down(), space()},
       dagger,
       {{1, sword}}},
      {"the nothing entry empties the slot",
       [] { party[firstHero].weapon = sword; },
       {space()},
       nothingEntry,
       {{0, sword}}},
      {"the nothing entry on a never-filled slot", [] {}, {space()}, nothingEntry, {}},
      {"Esc keeps the sword and the inventory as it was",
       [] {
         // The sword is in slot 1 here too while the list is open, but Esc takes it out again, so
         // only the dagger in slot 0 remains.
         party[firstHero].weapon = sword;
         ASSERT_TRUE(addItem(dagger));
       },
       {down(), esc()},
       sword,
       {{0, dagger}}},
      {"choosing the worn item again takes the lowest copy",
       [] {
         // The worn copy goes into slot 0, the lowest empty one. The third row is the copy in slot
         // 3, yet the copy taken is the one in slot 0, which leaves {3, sword}.
         party[firstHero].weapon = sword;
         inventory[3] = sword;
       },
       // The list: nothing, the copy in slot 0 (the worn one), the copy in slot 3.
       {down(), down(), space()},
       sword,
       {{3, sword}}},
      {"a blank row below the candidates takes no Space", [] {}, {down(), space(), esc()}, 0, {}},
  };
  for (const auto& c : cases) {
    // Party and inventory outlive a case, so both are reset first; otherwise a weapon worn in one
    // case would return to the inventory in the next.
    initParty();
    std::memset(inventory, 0, sizeof inventory);
    c.setUp();
    // This first Space opens the candidate list on the weapon row, where the slot list starts.
    std::vector<Press> onScreen{space()};
    onScreen.insert(onScreen.end(), c.inList.begin(), c.inList.end());
    equip(firstHero, onScreen, c.weapon == dagger ? "velmora_equipped.png" : "");
    EXPECT_EQ(party[firstHero].weapon, c.weapon) << c.name;
    EXPECT_EQ(carried(), c.after) << c.name;
  }
}

TEST_F(Equipment, EachHeroIsOfferedOnlyWhatSheMayWear) {
  const struct {
    int hero;
    std::vector<std::int16_t> offered;
    const char* heading;
  } cases[] = {
      {firstHero, {nothingEntry, axe, sword, 0}, "Tobin's Equipment:"},
      {secondHero, {nothingEntry, sword, staff, 0}, "Mireth's Equipment:"},
  };
  for (const auto& c : cases) {
    initParty();
    std::memset(inventory, 0, sizeof inventory);
    carry({axe, vest, sword, staff});
    equip(c.hero,
          {space(),
           {.keys = {key::esc},
            .check =
                [&] {
                  // The check has to run while the list is open, before Esc. It captures the case
                  // by reference, which is sound because equip plays all the presses before it
                  // returns.
                  EXPECT_EQ(std::vector<std::int16_t>(candidateList, candidateList + 4), c.offered);
                  EXPECT_EQ(textOnScreen(50, 20), c.heading);
                  EXPECT_EQ(textOnScreen(190, 95), "- Nothing -");
                  EXPECT_EQ(textOnScreen(190, 95 + 13), ItemRecord(c.offered[1]).name());
                  EXPECT_EQ(textOnScreen(190, 95 + 26), ItemRecord(c.offered[2]).name());
                  EXPECT_EQ(textOnScreen(190, 95 + 39), "");
                },
            .snapshot = c.hero == firstHero ? "velmora_equip_tobin.png" : "velmora_equip_mireth.png"}});
  }
}

// With all 140 slots taken the worn sword can't go back: it is not listed, and
// it must not be lost whatever the player chooses.
TEST_F(Equipment, AFullInventoryNeverLosesTheWornItem) {
  const struct {
    const char* name;
    std::vector<Press> inList;
    std::int16_t weapon;
    int daggerSlot;  // where the dagger is afterwards, -1 for nowhere
  } cases[] = {
      {"another candidate: the sword takes its slot", {down(), space()}, dagger, -1},
      {"the nothing entry keeps the sword worn", {space()}, sword, 139},
      {"Esc keeps the sword worn", {esc()}, sword, 139},
  };
  for (const auto& c : cases) {
    initParty();
    // The vests fill all 140 usable slots and the dagger then replaces the last one, which leaves
    // 139 vests and no empty slot.
    for (int slot = 0; slot < usableInventorySlots; ++slot) inventory[slot] = vest;
    inventory[139] = dagger;
    party[firstHero].weapon = sword;
    std::vector<Press> onScreen{space()};
    onScreen.insert(onScreen.end(), c.inList.begin(), c.inList.end());
    equip(firstHero, onScreen);
    EXPECT_EQ(party[firstHero].weapon, c.weapon) << c.name;
    // When the dagger is worn, the sword must be in slot 139, the slot the dagger has just freed.
    // In the other two cases the dagger has not moved.
    EXPECT_EQ(inventory[139], c.daggerSlot == 139 ? dagger : sword) << c.name;
    // The count shows that no vest was overwritten to make room for the sword.
    EXPECT_EQ(std::count(inventory, inventory + inventorySlots, vest), 139) << c.name;
  }
}

TEST_F(Equipment, TheCandidateListScrollsToTop140) {
  // The count is taken as the held key begins, so pauses from the way through the menus are not
  // included.
  std::size_t pausesBefore = 0;
  equip(secondHero,
        {space(),
         {.keys = {key::down}, .frames = 600, .check = [&] { pausesBefore = machine.pauses.size(); }},
         {.keys = {key::esc}, .check = [&] {
            // Six steps to the last row, then 140 scrolls, then nothing more.
            EXPECT_EQ(machine.pauses.size() - pausesBefore, 6u + 140u);
            // The cursor stays on the seventh row, 95 + 78 = 173, while the list moves under it.
            // The key is held for 600 frames but only 146 steps are made, so it is the end of the
            // list that stops it, not the release of the key.
            EXPECT_EQ(cursorY, 95 + 6 * 13);
          }}});
}

}  // namespace
}  // namespace velmora
