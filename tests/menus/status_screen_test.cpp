// The status screen: the hero choice, the page of nine centred lines, and the
// keys read as held.
#include "menus/status_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menus/menu_player.h"

namespace velmora {
namespace {

using testing::down;
using testing::esc;
using testing::Press;
using testing::space;

class StatusScreen : public testing::MenuTest {
 protected:
  // The page's lines on the frame shown, rows 50, 67, 79, ... 151.
  static void expectPage(const std::vector<std::string>& lines) {
    const int rows[] = {50, 67, 79, 91, 103, 115, 127, 139, 151};
    ASSERT_EQ(lines.size(), 9u);
    for (int line = 0; line < 9; ++line)
      EXPECT_EQ(testing::centredTextAt(videoMemory, rows[line], lines[line]), lines[line]);
  }
};

TEST_F(StatusScreen, EachHerosPageShowsHerValues) {
  party[firstHero].strength = -3;
  const struct {
    const char* snapshot;
    std::vector<Press> choice;
    std::vector<std::string> lines;
  } cases[] = {
      {"velmora_status_tobin.png",
       {space()},
       {"Tobin: Level 1", "Hitpoints: 1110/1150", "Techpoints: 5/25", "Strength: -3", "Agility: 7",
        "Stamina: 5", "Vitality: 9", "Experience: 0", "Needed for level up: 150"}},
      {"velmora_status_mireth.png",
       {down(), space()},
       {"Mireth: Level 1", "Hitpoints: 1120/1100", "Techpoints: 10/50", "Strength: 11", "Agility: 9",
        "Stamina: 8", "Vitality: 5", "Experience: 0", "Needed for level up: 125"}},
  };
  for (const auto& c : cases) {
    std::vector<Press> presses{down(), space()};
    presses.insert(presses.end(), c.choice.begin(), c.choice.end());
    // Esc while the page is shown does nothing; only Space closes it.
    presses.push_back({.keys = {key::esc}, .check = [&] { expectPage(c.lines); }, .snapshot = c.snapshot});
    presses.push_back({.keys = {key::space}, .check = [&] { expectPage(c.lines); }});
    presses.push_back(
        {.keys = {key::esc}, .check = [] { EXPECT_EQ(cursorY, 15); }});  // back on the first hero
    presses.push_back({.keys = {key::esc}, .check = [] { EXPECT_EQ(cursorY, 70 + 12); }});
    const std::vector<std::uint8_t> map = screen;
    mainMenu(presses);
    EXPECT_EQ(screen, map);
  }
}

// Space still held when a page closes: the hero choice returns at once with
// the first hero and, after its pause, her page opens again.
TEST_F(StatusScreen, AHeldSpaceOpensTheFirstHerosPageAgain) {
  int pages = 0;
  // Held from the choice of the second hero to the frame that shows the next
  // page: her page opens (30 frames), shows (1) and closes (31), then the
  // first hero's opens (30) and shows (1).
  play({down(),
        {.keys = {key::space}, .frames = 30 + 1 + 31 + 30 + 1},
        {.keys = {key::space},
         .check =
             [&] {
               pages = static_cast<int>(std::count(machine.pauses.begin(), machine.pauses.end(), 200u));
               EXPECT_EQ(testing::centredTextAt(videoMemory, 50, "Tobin: Level 1"), "Tobin: Level 1");
             }},
        esc()},
       [] { statusMenu(); });
  EXPECT_EQ(pages, 1 + 2);  // on entry, then after each hero choice
  EXPECT_EQ(selection, 1);
}

}  // namespace
}  // namespace velmora
