// The main menu over the map: its four windows, the cursor over the words, and
// the sub-menus it runs, played with held keys.
#include "menus/main_menu.h"

#include <gtest/gtest.h>

#include "menus/menu_player.h"

namespace velmora {
namespace {

using testing::esc;
using testing::Press;
using testing::space;

class MainMenu : public testing::MenuTest {};

std::vector<std::uint8_t> shownFrame() { return {videoMemory, videoMemory + screenBytes}; }

TEST_F(MainMenu, TabOpensFourWindowsAndEscPutsTheMapBack) {
  const std::vector<std::uint8_t> map = screen;
  mainMenu({{.keys = {key::esc},
             .check =
                 [&] {
                   const char* words[] = {"ITEMS", "STATUS", "EQUIP", "TECH", "OPTIONS", "SAVE"};
                   for (int row = 0; row < 6; ++row) EXPECT_EQ(textOnScreen(20, 70 + 12 * row), words[row]);
                   EXPECT_EQ(textOnScreen(20, 160), "Gold:");
                   EXPECT_EQ(textOnScreen(56, 160), "27650");  // 40 + 8 x (7 - 5)
                   EXPECT_EQ(textOnScreen(20, 15), "Tobin:");
                   EXPECT_EQ(textOnScreen(20 + 8 * 6, 15), "HP 1110/1150 TP 5/25");
                   EXPECT_EQ(textOnScreen(20, 35), "Mireth:");
                   EXPECT_EQ(textOnScreen(20 + 8 * 7, 35), "HP 1120/1100 TP 10/50");
                   EXPECT_EQ(cursorX, 0);
                   EXPECT_EQ(cursorY, 70);
                 },
             .snapshot = "velmora_main_menu.png"}});
  EXPECT_EQ(screen, map);
  EXPECT_EQ(shownFrame(), std::vector<std::uint8_t>(map.begin(), map.begin() + screenBytes));
}

// After an item was used: both lines again, whichever hero it was, over the
// backgrounds saved when the menu opened.
TEST_F(MainMenu, RedrawingTheSummariesShowsBothHeroesAsTheyAreNow) {
  party[secondHero].hp = 1100;
  saveWindowBackground(heroLineWindow1);
  saveWindowBackground(heroLineWindow2);
  redrawPartySummaries();
  EXPECT_EQ(textOnScreen(20, 15), "Tobin:");
  EXPECT_EQ(textOnScreen(20 + 8 * 6, 15), "HP 1110/1150 TP 5/25");
  EXPECT_EQ(textOnScreen(20, 35), "Mireth:");
  EXPECT_EQ(textOnScreen(20 + 8 * 7, 35), "HP 1100/1100 TP 10/50");
  // Two opening animations of five frames and two lines presented.
  EXPECT_EQ(machine.presents, 2 * (5 + 1));
}

TEST_F(MainMenu, GoldAmountsKeepTheirPlaceWhateverTheirLength) {
  const struct {
    std::int32_t gold;
    int x;
    const char* shown;
  } cases[] = {{27650, 56, "27650"}, {-50, 72, "-50"}, {0, 88, "0"}, {123456, 48, "123456"}};
  for (const auto& c : cases) {
    gold = c.gold;
    redrawWindow(goldWindow);
    drawGold(20, 160);
    EXPECT_EQ(textOnScreen(c.x, 160), c.shown) << c.gold;
  }
}

TEST_F(MainMenu, SpaceOnTechOptionsAndSaveChangesNothing) {
  for (int entry : {techEntry, optionsEntry, saveEntry}) {
    std::vector<std::uint8_t> before;
    std::vector<Press> presses(entry, testing::down());
    presses.push_back({.keys = {key::space}, .check = [&] { before = screen; }});
    presses.push_back({.keys = {key::esc}, .check = [&] {
                         EXPECT_EQ(screen, before) << entry;
                         EXPECT_EQ(selection, entry);
                         EXPECT_EQ(cursorY, 70 + 12 * entry);
                       }});
    mainMenu(presses);
  }
}

TEST_F(MainMenu, UpOnItemsAndDownOnSaveStay) {
  std::vector<Press> presses{testing::up()};
  presses.push_back({.keys = {key::down}, .frames = 200, .check = [] { EXPECT_EQ(cursorY, 70); }});
  presses.push_back({.keys = {key::esc}, .check = [] { EXPECT_EQ(cursorY, 70 + 60); }});
  mainMenu(presses);
  EXPECT_EQ(std::count(machine.pauses.begin(), machine.pauses.end(), 100u), 5);
}

TEST_F(MainMenu, EachSubMenuReturnsWithTheCursorOnItsEntry) {
  const struct {
    MainMenuEntry entry;
    int downs;
  } cases[] = {{itemsEntry, 0}, {statusEntry, 1}, {equipEntry, 2}};
  for (const auto& c : cases) {
    std::vector<Press> presses(c.downs, testing::down());
    presses.push_back(space());
    presses.push_back(esc());  // at the list or the hero choice
    presses.push_back({.keys = {key::esc}, .check = [&] {
                         EXPECT_EQ(selection, c.entry);
                         EXPECT_EQ(cursorY, 70 + 12 * c.entry);
                       }});
    mainMenu(presses);
  }
}

// Space still held when the items menu returns makes the main menu run it again
// at once: the next frame that waits for a key is the item list's, not the menu's.
TEST_F(MainMenu, AHeldSpaceRunsTheSubMenuAgain) {
  testing::putItem(1, {.name = "Healing Herb", .kind = usable, .hpEffect = 20});
  carry({1});
  mainMenu({space(),
            space(),
            {.keys = {key::space}, .frames = 100},  // at the hero choice, on Tobin
            {.keys = {key::esc},
             .check =
                 [] {
                   EXPECT_EQ(cursorX, 90);  // the item list's cursor
                   EXPECT_EQ(party[firstHero].hp, 1130);
                   EXPECT_EQ(inventory[0], 0);
                 }},
            {.keys = {key::esc}, .check = [] { EXPECT_EQ(cursorX, 0); }}});
}

}  // namespace
}  // namespace velmora
