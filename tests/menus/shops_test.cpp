// Shops: the greeting, Buy, Sell and Exit, the list screens with their
// confirmation, what each transaction does, and the screen put back afterwards.
#include "menus/shops.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "menus/menu_player.h"
#include "menus/shop_texts.h"

namespace velmora {
namespace {

using testing::down;
using testing::esc;
using testing::Press;
using testing::space;

constexpr int ring = 3, oldMap = 2, tonic = 9;
constexpr int textLeft = 58, textTop = 128;  // the text box's first line

class Shops : public testing::MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    testing::putItem(oldMap, {.name = "Old Map", .text = "Worthless.", .price = 0});
    testing::putItem(ring, {.name = "Silver Ring", .text = "A jeweller would pay.", .price = 7});
    testing::putItem(tonic,
                     {.name = "Tonic", .text = "Restores 400 hitpoints.", .kind = usable, .price = 30});
    testing::putItem(4, {.name = "Short Sword", .kind = weapon, .price = 180});
  }

  // The greeting, the given presses, and the farewell; the screen must come
  // back as it was and the gold window to its main-menu place.
  void visit(int shop, std::vector<Press> presses, const std::string& farewell) {
    std::vector<Press> all{{.keys = {key::space}, .check = [shop] {
                              EXPECT_EQ(textOnScreen(textLeft, textTop), greetingShown(shop));
                            }}};
    all.insert(all.end(), presses.begin(), presses.end());
    all.push_back({.keys = {key::space},
                   .check = [farewell] { EXPECT_EQ(textOnScreen(textLeft, textTop), farewell); }});
    const std::vector<std::uint8_t> map = screen;
    play(all, [shop] { visitShop(shop); });
    EXPECT_EQ(screen, map);
    EXPECT_EQ(goldWindow.x, 10);
    EXPECT_EQ(goldWindow.y, 160);
  }

  // The greeting's first line, as the text box broke it.
  static std::string greetingShown(int shop) {
    std::string text = greetings[shop];
    return text.substr(0, text.find('`'));
  }

  // Space on the sell list, whose name and price windows show the entry that
  // Space sells.
  static Press sellsTheSwordFor90(const std::string& snapshot) {
    return {.keys = {key::space},
            .check =
                [] {
                  EXPECT_EQ(textOnScreen(230, 25), "Short Sword");
                  EXPECT_EQ(textOnScreen(230, 50), "Price: 90");
                },
            .snapshot = snapshot};
  }

  static std::map<int, int> carried() {
    std::map<int, int> filled;
    for (int slot = 0; slot < inventorySlots; ++slot)
      if (inventory[slot] != 0) filled[slot] = inventory[slot];
    return filled;
  }
};

void fillPack() {
  for (int slot = 0; slot < usableInventorySlots; ++slot) inventory[slot] = oldMap;
}

Press onList(std::function<void()> check) { return {.keys = {key::space}, .check = std::move(check)}; }

std::vector<Press> join(std::initializer_list<std::vector<Press>> parts) {
  std::vector<Press> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

std::vector<Press> times(int count, const Press& press) { return std::vector<Press>(count, press); }

TEST_F(Shops, BuyingAndSelling) {
  const struct {
    const char* name;
    std::function<void()> setUp;
    std::vector<Press> presses;  // from the Buy, Sell, Exit choice to Esc in the list
    std::int32_t gold;
    std::map<int, int> after;
  } cases[] = {
      {"shop 1 sells its single entry",
       [] {},
       {space(),
        onList([] {
          EXPECT_EQ(textOnScreen(110, 32), "Tonic");
          for (int row = 1; row < 8; ++row) EXPECT_EQ(textOnScreen(110, 32 + 13 * row), "");
          EXPECT_EQ(textOnScreen(230, 50), "Price: 30");
          EXPECT_EQ(textOnScreen(230, 25), "Tonic");
          EXPECT_EQ(textOnScreen(70, 160), "Restores 400 hitpoints.");
        }),
        {.keys = {key::space},
         .check =
             [] {
               EXPECT_EQ(textOnScreen(230, 75), "Buy this?");
               EXPECT_EQ(textOnScreen(250, 113), "Buy it!");
               EXPECT_EQ(textOnScreen(250, 128), "Cancel");
             },
         .snapshot = "velmora_shop_confirm.png"},
        esc()},
       27650 - 30,
       {{0, tonic}}},
      {"buying twice takes the price twice",
       [] {},
       {space(),
        space(),
        space(),
        space(),
        space(),
        {.keys = {key::esc},
         .check =
             [] {
               EXPECT_EQ(shopStock[0], tonic);  // the stock never shrinks
               EXPECT_EQ(shopStock[1], 0);
               EXPECT_EQ(textOnScreen(56, 90), "27590");
             }}},
       27650 - 60,
       {{0, tonic}, {1, tonic}}},
      {"Space on a blank row does nothing",
       [] {},
       {space(),
        down(),
        space(),
        {.keys = {key::esc},
         .check =
             [] {
               EXPECT_EQ(cursorX, 90);
               EXPECT_EQ(textOnScreen(230, 50), "Price: None");
             }}},
       27650,
       {}},
      {"Cancel changes nothing", [] {}, {space(), space(), down(), space(), esc()}, 27650, {}},
      {"Esc in the confirmation changes nothing", [] {}, {space(), space(), esc(), esc()}, 27650, {}},
      {"a full pack buys nothing and takes no gold",
       [] { fillPack(); },
       {space(),
        space(),
        space(),
        {.keys = {key::space},
         .check = [] { EXPECT_EQ(textOnScreen(textLeft, textTop), "You have no room to carry that!"); },
         .snapshot = "velmora_shop_no_room.png"},
        esc()},
       27650,
       (fillPack(), carried())},
      {"a ring of price 7 sells for 3",
       [] { inventory[0] = ring; },
       {down(),
        space(),
        onList([] {
          EXPECT_EQ(textOnScreen(15, 10), "Sell What?");
          EXPECT_EQ(textOnScreen(230, 50), "Price: 3");
        }),
        {.keys = {key::space}, .check = [] { EXPECT_EQ(textOnScreen(250, 113), "Sell it!"); }},
        esc()},
       27650 + 3,
       {}},
      {"an item of price 0 sells for nothing",
       [] { inventory[0] = oldMap; },
       {down(), space(), space(), space(), esc()},
       27650,
       {}},
      {"selling empties the slot under the cursor",
       [] {
         inventory[0] = ring;
         inventory[2] = ring;
       },
       {down(), space(), down(), down(), space(), space(), esc()},
       27650 + 3,
       {{0, ring}}},
      // The slot sold stays empty in its place: the windows show that empty
      // row, never the item after it.
      {"after selling the last ring the windows show its empty row",
       [] {
         inventory[0] = ring;
         inventory[1] = tonic;
       },
       {down(),
        space(),
        space(),
        space(),
        {.keys = {key::esc},
         .check =
             [] {
               EXPECT_EQ(textOnScreen(110, 32), "");
               EXPECT_EQ(textOnScreen(110, 45), "Tonic");
               EXPECT_EQ(textOnScreen(230, 25), "");
               EXPECT_EQ(textOnScreen(230, 50), "Price: None");
               EXPECT_EQ(textOnScreen(70, 160), "");
             },
         .snapshot = "velmora_shop_sold_last.png"}},
       27650 + 3,
       {{1, tonic}}},
      // Scrolling on the bottom or top row brings another entry under the
      // unmoved cursor; the windows follow it.
      {"a scroll down shows the entry now on the bottom row",
       [] {
         inventory[7] = tonic;
         inventory[8] = 4;
       },
       join({{down(), space()},
             times(8, down()),
             {sellsTheSwordFor90("velmora_shop_scrolled_down.png"), space(), esc()}}),
       27650 + 90,
       {{7, tonic}}},
      {"a scroll up shows the entry now on the top row",
       [] {
         inventory[1] = 4;
         inventory[2] = tonic;
       },
       join({{down(), space()},
             times(9, down()),
             times(8, testing::up()),
             {sellsTheSwordFor90("velmora_shop_scrolled_up.png"), space(), esc()}}),
       27650 + 90,
       {{2, tonic}}},
      {"Exit goes straight to the farewell", [] {}, {down(), down(), space()}, 27650, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    initParty();
    c.setUp();
    visit(1, c.presses, "Come Again!");
    EXPECT_EQ(carried(), c.after);
    EXPECT_EQ(gold, c.gold);
  }
}

// The confirmation's question window overlaps the price window's bottom row.
// Whatever is chosen, the frame its closing ends on and the list's next frame
// show the price and name windows as they were before it opened.
TEST_F(Shops, TheConfirmationLeavesThePriceAndNameWindowsWhole) {
  const struct {
    const char* name;
    std::vector<std::vector<std::uint8_t>> choice;  // the last keys choose
    std::int32_t gold;
    const char* snapshot;
  } cases[] = {
      {"Cancel", {{key::down}, {key::space}}, 27650, "cancel"},
      {"Esc", {{key::esc}}, 27650, "esc"},
      {"Buy it!", {{key::space}}, 27650 - 30, "purchase"},
  };
  // The saved areas of both windows: their frames and what lies around them.
  auto sameWindows = [](const std::vector<std::uint8_t>& before, const std::vector<std::uint8_t>& after) {
    for (const Window* window : {&priceWindow, &itemNameWindow})
      for (int y = window->y - window->height / 2; y < window->y - window->height / 2 + window->height + 8;
           ++y)
        for (int x = window->x; x < window->x + window->width; ++x)
          if (before[y * 320 + x] != after[y * 320 + x]) {
            ADD_FAILURE() << "differs at (" << x << ", " << y << ")";
            return;
          }
  };
  // Closing the choice window, then the question window, presents once per
  // animation step and once for the last restore.
  const std::size_t closingPresents =
      confirmChoiceWindow.height / 4 + 1 + confirmQuestionWindow.height / 4 + 1;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    initParty();
    machine.keepFrames = true;
    machine.frames.clear();
    std::size_t before = 0, chosen = 0;
    std::vector<Press> presses{space(),
                               {.keys = {key::space}, .check = [&] { before = machine.frames.size() - 1; }}};
    for (std::size_t i = 0; i < c.choice.size(); ++i) {
      presses.push_back({.keys = c.choice[i]});
      if (i + 1 == c.choice.size()) presses.back().check = [&] { chosen = machine.frames.size() - 1; };
    }
    presses.push_back({.keys = {key::esc},
                       .check =
                           [&] {
                             ASSERT_GT(before, 0u);
                             ASSERT_LT(chosen + closingPresents, machine.frames.size());
                             sameWindows(machine.frames[before], machine.frames[chosen + closingPresents]);
                             sameWindows(machine.frames[before], machine.frames.back());
                           },
                       .snapshot = std::string("velmora_shop_after_") + c.snapshot + ".png"});
    visit(1, presses, "Come Again!");
    EXPECT_EQ(gold, c.gold);
    machine.keepFrames = false;
  }
}

// A Space held from the greeting chooses Buy at once, and on the buy screen's
// first pass it opens the confirmation, whose choice returns at once: the
// first entry is bought.
TEST_F(Shops, AHeldSpaceFromTheGreetingBuysTheFirstEntry) {
  const std::vector<std::uint8_t> map = screen;
  play({{.keys = {key::space}, .until = [] { return gold != 27650; }},
        {.keys = {key::esc},
         .check =
             [] {
               EXPECT_EQ(cursorX, 90);
               EXPECT_EQ(cursorY, 32);
             }},
        space()},
       [] { visitShop(2); });
  EXPECT_EQ(gold, 27650 - 180);
  EXPECT_EQ(carried(), (std::map<int, int>{{0, 4}}));
  EXPECT_EQ(screen, map);
}

TEST_F(Shops, TheWeaponShopListsItsSixEntries) {
  play({space(),
        space(),
        {.keys = {key::esc},
         .check =
             [] {
               EXPECT_EQ(std::vector<std::int16_t>(shopStock, shopStock + 7),
                         (std::vector<std::int16_t>{4, 5, 6, 7, 8, 10, 0}));
               EXPECT_EQ(textOnScreen(15, 10), "Purchase?");
             },
         .snapshot = "velmora_weapon_shop.png"},
        space()},
       [] { visitShop(2); });
}

TEST_F(Shops, ShopsWithoutAStockListSellNothing) {
  for (int shop : {3, 4, 5}) {
    std::vector<Press> presses{space()};
    for (int row = 0; row < 8; ++row)
      presses.push_back(
          {.keys = {key::down}, .check = [] { EXPECT_EQ(textOnScreen(230, 50), "Price: None"); }});
    presses.push_back(esc());
    visit(shop, presses, std::string(farewells[shop]).substr(0, std::string(farewells[shop]).find('`')));
  }
}

TEST_F(Shops, ShopsAbove5SayNothing) {
  const std::vector<std::uint8_t> map = screen;
  const int presents = machine.presents;
  play({{.keys = {key::esc},
         .check =
             [&] {
               EXPECT_EQ(cursorX, 150);  // the Buy, Sell, Exit choice, with no greeting before it
               EXPECT_EQ(machine.presents - presents, 10 + 1);
             }}},
       [] { visitShop(6); });
  EXPECT_EQ(screen, map);
  EXPECT_EQ(selection, -1);
}

}  // namespace
}  // namespace velmora
