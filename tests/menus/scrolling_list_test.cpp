// The scrolling step that the items menu, the shop lists and the equipment
// candidates share: one pass with an arrow held, at the edges of the page.
#include "menus/scrolling_list.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "menus/items_menu.h"
#include "menus/menu_player.h"

namespace velmora {
namespace {

constexpr int listX = 110, listY = 32, rowStep = 13, lastRow = 7;

std::vector<int> pagesDrawn;

void drawAndRecordPage(int x, int y, int top) {
  pagesDrawn.push_back(top);
  drawInventoryPage(x, y, top);
}

struct EdgeCase {
  const char* name;
  std::uint8_t key;
  int selection, top;
  int selectionAfter, topAfter;
  std::vector<int> pages;  // tops of the pages drawn in the pass
  std::vector<std::uint32_t> pauses;
};
void PrintTo(const EdgeCase& c, std::ostream* out) { *out << c.name; }

class ScrollingListEdge : public testing::MenuTest, public ::testing::WithParamInterface<EdgeCase> {};

// Slots 0..9 hold items named for their slot.
TEST_P(ScrollingListEdge, OnePassWithTheArrowHeld) {
  const EdgeCase& c = GetParam();
  for (int slot = 0; slot < 10; ++slot) {
    char name[20];
    std::snprintf(name, sizeof name, "Slot %d", slot);
    testing::putItem(slot + 1, {.name = name});
    inventory[slot] = static_cast<std::int16_t>(slot + 1);
  }
  pagesDrawn.clear();
  selection = static_cast<std::int16_t>(c.selection);
  cursorX = 90;
  cursorY = static_cast<std::uint8_t>(listY + rowStep * c.selection);
  int top = c.top;
  testing::holdKey(c.key, true);
  stepScrollingList({itemListWindow, drawAndRecordPage, listX, listY}, lastRow, rowStep, top);
  testing::holdKey(c.key, false);
  EXPECT_EQ(selection, c.selectionAfter);
  EXPECT_EQ(top, c.topAfter);
  EXPECT_EQ(cursorY, listY + rowStep * c.selectionAfter);
  EXPECT_EQ(pagesDrawn, c.pages);
  EXPECT_EQ(machine.pauses, c.pauses);
  // The entry under the cursor, the one Space would choose, is on the screen.
  if (!c.pages.empty()) {
    char name[20];
    std::snprintf(name, sizeof name, "Slot %d", top + selection);
    EXPECT_EQ(testing::textAt(VSCREEN, listX, listY + rowStep * selection), name);
  }
}

INSTANTIATE_TEST_SUITE_P(Edges, ScrollingListEdge,
                         ::testing::Values(
                             // Scrolled by one, Up on the first row brings slot 0 back under the cursor.
                             EdgeCase{
                                 "UpOnTheFirstRowScrollsBackToSlotZero", key::up, 0, 1, 0, 0, {0}, {100}},
                             EdgeCase{"OneMoreUpOnSlotZeroDoesNothing", key::up, 0, 0, 0, 0, {}, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velmora
