// Space on the map: pick-ups, messages, chests.
#include "world/interaction.h"

#include <gtest/gtest.h>

#include <string>

#include "ui/text.h"
#include "world/world_fixture.h"

namespace velmora {
namespace {

// Presents of one text box shown with Space held: 15 to open, one per typed
// character, one after the page, 16 to close (texts of up to four lines).
int boxPresents(std::string text) {
  text.push_back('\0');
  breakLines(text.data(), text.size());
  int typed = 0;
  for (char c : text) typed += c != '`' && c != '\0';
  return 15 + typed + 1 + 16;
}

class Interaction : public testing::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    defineItem(3, "Herb", "A bitter leaf.", 1, 0);
    defineItem(4, "Signpost", "North: the forest.", 0, 0);
    defineItem(5, "Odd Coin", "It glints.", 1, 2);  // both a pick-up and a shop number
    map.setGround(21, 15, 180);                     // a chest right of the hero
    standAt(20, 15);
    party[firstHero].facing = 0;
    testing::holdKey(key::space, true);
  }
  void TearDown() override {
    testing::holdKey(key::space, false);
    WorldTest::TearDown();
  }
  void place(int word) {
    map.setItemWord(21, 15, word);
    load(map);
  }
  testing::MapFile map;
};

TEST_F(Interaction, AChestWithAnItemGivesItOnceAndOpens) {
  place(3);
  interact();
  EXPECT_EQ(machine.presents, boxPresents("You found a Herb!"));
  EXPECT_EQ(inventory[0], 3);
  EXPECT_EQ(itemAt(21, 15), 0);
  EXPECT_EQ(groundAt(21, 15), 181);
  interact();  // nothing left in the cell: nothing at all happens
  EXPECT_EQ(machine.presents, boxPresents("You found a Herb!"));
  EXPECT_EQ(inventory[1], 0);
}

TEST_F(Interaction, AChestWithAMessageShowsItOpensThenAlsoSaysEmpty) {
  place(4);
  interact();
  EXPECT_EQ(machine.presents, boxPresents("North: the forest."));
  EXPECT_EQ(groundAt(21, 15), 181);
  interact();
  EXPECT_EQ(machine.presents, 2 * boxPresents("North: the forest.") + boxPresents("Its...empty!"));
}

TEST_F(Interaction, APickUpThatIsAlsoAShopIsPickedUp) {
  map.setGround(21, 15, 1);
  place(5);
  interact();
  EXPECT_EQ(inventory[0], 5);
  EXPECT_EQ(machine.presents, boxPresents("You found a Odd Coin!"));
}

TEST_F(Interaction, AWordWithALowByteOfZeroIsNothingEvenOnAChest) {
  place(0x0100);
  interact();
  EXPECT_EQ(machine.presents, 0);
  EXPECT_EQ(groundAt(21, 15), 180);
}

TEST_F(Interaction, StandingOnAnItemDoesNothing) {
  map.setItemWord(20, 15, 3);
  load(map);
  interact();
  EXPECT_EQ(machine.presents, 0);
  EXPECT_EQ(inventory[0], 0);
}

TEST_F(Interaction, AFullPackLeavesTheItemWhereItLiesAndSaysSo) {
  place(3);
  for (int slot = 0; slot < usableInventorySlots; ++slot) inventory[slot] = 9;
  interact();
  EXPECT_EQ(machine.presents, boxPresents("Your pack is full. The Herb stays where it is."));
  EXPECT_EQ(itemAt(21, 15), 3);
  EXPECT_EQ(groundAt(21, 15), 180);  // the chest stays closed over what is still in it
}

TEST_F(Interaction, AMessageShowsAgainInEveryPassWhileSpaceIsHeld) {
  map.setGround(21, 15, 1);
  place(4);
  for (int pass = 1; pass <= 3; ++pass) {
    interact();
    EXPECT_EQ(machine.presents, pass * boxPresents("North: the forest."));
  }
}

}  // namespace
}  // namespace velmora
