// The items menu: the inventory list, its description, scrolling over all
// slots, and using an item on a hero.
#include "menus/items_menu.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "menus/menu_player.h"

namespace velmora {
namespace {

using testing::down;
using testing::esc;
using testing::Press;
using testing::space;

class ItemsMenu : public testing::MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    testing::putItem(
        1, {.name = "Healing Herb", .text = "Restores 150 hitpoints.", .kind = usable, .hpEffect = 150});
    testing::putItem(4, {.name = "Short Sword", .text = "A plain blade.", .kind = weapon, .damage = 12});
  }
  static int rowY(int row) { return 32 + 13 * row; }
};

TEST_F(ItemsMenu, UsingAnItemOnEachHero) {
  const struct {
    const char* name;
    std::vector<Press> choice;  // at the hero choice
    std::int16_t tobinHp, mirethHp;
    bool used;
  } cases[] = {
      {"Tobin", {space()}, 1150, 1120, true},
      {"Mireth", {down(), space()}, 1110, 1100, true},
      {"Esc", {esc()}, 1110, 1120, false},
  };
  for (const auto& c : cases) {
    initParty();
    carry({4, 1});  // the sword first: Space on it does nothing
    std::vector<Press> presses{
        space(),
        {.keys = {key::space},
         .check =
             [] {
               EXPECT_EQ(textOnScreen(110, rowY(0)), "Short Sword");
               EXPECT_EQ(textOnScreen(110, rowY(1)), "Healing Herb");
               EXPECT_EQ(textOnScreen(70, 160), "A plain blade.");
             },
         .snapshot = "velmora_items.png"},
        {.keys = {key::down}, .check = [] { EXPECT_EQ(cursorX, 90); }},
        {.keys = {key::space}, .check = [] { EXPECT_EQ(textOnScreen(70, 160), "Restores 150 hitpoints."); }}};
    presses.insert(presses.end(), c.choice.begin(), c.choice.end());
    presses.push_back({.keys = {key::esc}, .check = [&] {
                         EXPECT_EQ(cursorY, 70) << c.name;  // back on ITEMS
                         // Both lines show what the hero records now hold.
                         char line[32];
                         std::snprintf(line, sizeof line, "HP %d/1150 TP 5/25", c.tobinHp);
                         EXPECT_EQ(textOnScreen(20 + 8 * 6, 15), line) << c.name;
                         std::snprintf(line, sizeof line, "HP %d/1100 TP 10/50", c.mirethHp);
                         EXPECT_EQ(textOnScreen(20 + 8 * 7, 35), line) << c.name;
                       }});
    const std::vector<std::uint8_t> map = screen;
    mainMenu(presses);
    EXPECT_EQ(party[firstHero].hp, c.tobinHp) << c.name;
    EXPECT_EQ(party[secondHero].hp, c.mirethHp) << c.name;
    EXPECT_EQ(inventory[1], c.used ? 0 : 1) << c.name;
    EXPECT_EQ(inventory[0], 4) << c.name;
    EXPECT_EQ(screen, map) << c.name;
  }
}

TEST_F(ItemsMenu, AnEmptyInventoryShowsBlankRowsAndOnlyEscLeaves) {
  play({{.keys = {key::space},
         .check =
             [] {
               for (int row = 0; row < 8; ++row) EXPECT_EQ(textOnScreen(110, rowY(row)), "");
             }},
        {.keys = {key::esc}, .check = [] { EXPECT_EQ(cursorX, 90); }}},
       [] { itemsMenu(); });
  EXPECT_EQ(selection, 0);
}

TEST_F(ItemsMenu, NamesAndDescriptionsEndAtTheirFields) {
  const std::string text100(100, 'x');
  testing::putItem(
      2, {.name = "Lilli's little flint", .text = text100.c_str(), .kind = usable, .hpEffect = 0x4141});
  carry({2});
  redrawWindow(itemListWindow);
  drawInventoryPage(110, 32, 0);
  EXPECT_EQ(testing::textAt(VSCREEN, 110, 32), "Lilli's little flint");  // not its text after it
  // A description longer than the window stops at the window's inner edge.
  drawDescription(70, 160, 2);
  const std::string shown = testing::textAt(VSCREEN, 70, 160, 100);
  EXPECT_EQ(shown, std::string(shown.size(), 'x'));
  EXPECT_LE(70 + textAdvance(shown), 262);
  EXPECT_GT(70 + textAdvance(shown + "x"), 262);
}

// Slots 0..139 hold items 1..140, named for their slot; the list's top row
// runs to slot 140, whose page of slots 140..147 is blank.
TEST_F(ItemsMenu, TheListScrollsToTop140) {
  for (int slot = 0; slot < usableInventorySlots; ++slot) {
    char name[20];
    std::snprintf(name, sizeof name, "Slot %d", slot);
    testing::putItem(slot + 1, {.name = name});
    inventory[slot] = static_cast<std::int16_t>(slot + 1);
  }
  std::size_t pausesBefore = 0;
  std::vector<Press> presses{
      {.keys = {key::down}, .frames = 600, .check = [&] { pausesBefore = machine.pauses.size(); }},
      {.keys = {key::up},
       .check =
           [&] {
             // Seven steps to the last row, then 140 scrolls, then nothing more.
             EXPECT_EQ(machine.pauses.size() - pausesBefore, 7u + 140u);
             EXPECT_EQ(cursorY, rowY(7));
             for (int row = 0; row < 8; ++row) EXPECT_EQ(textOnScreen(110, rowY(row)), "") << row;
           },
       .snapshot = "velmora_items_top140.png"},
  };
  for (int step = 0; step < 5; ++step) presses.push_back(testing::up());
  // Up held past its pause on row 1 steps onto row 0 and scrolls in the same pass.
  presses.push_back({.keys = {key::up}, .frames = 2, .check = [] { EXPECT_EQ(cursorY, rowY(1)); }});
  presses.push_back({.keys = {key::esc}, .check = [] {
                       EXPECT_EQ(cursorY, rowY(0));
                       EXPECT_EQ(textOnScreen(110, rowY(0)), "Slot 139");
                       EXPECT_EQ(textOnScreen(110, rowY(1)), "");
                     }});
  play(presses, [] { itemsMenu(); });
}

}  // namespace
}  // namespace velmora
