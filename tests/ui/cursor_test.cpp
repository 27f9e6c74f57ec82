// The menu cursor and list selection, with keys held as a player holds them.
#include "ui/cursor.h"

#include <gtest/gtest.h>

#include <functional>

#include "support/screen_fixture.h"

namespace velmora {
namespace {

class Cursor : public testing::ScreenTest {
 protected:
  // Plays a script of held keys: one entry per cursor pass (one present each).
  void playPasses(std::vector<std::function<void()>> passes) {
    // One entry runs at each present, after the pass has drawn. Once the script is used up the
    // keys stay as the last entry left them, so that entry must hold Space or Esc or the selection
    // would not end.
    script = std::move(passes);
    machine.onPresent = [this](testing::RecordingMachine&) {
      if (next < script.size()) script[next++]();
    };
  }
  std::vector<std::function<void()>> script;
  std::size_t next = 0;
};

// Sets all four keys at once: those not listed are released, so a call replaces the previous state
// instead of adding to it.
void hold(std::initializer_list<std::uint8_t> keys) {
  for (std::uint8_t code : {key::up, key::down, key::space, key::esc})
    testing::holdKey(code, std::find(keys.begin(), keys.end(), code) != keys.end());
}

TEST_F(Cursor, SpaceHeldOnEntryReturnsAtOnceWithTheStartingIndex) {
  hold({key::space});
  selectFromList(5, 30, 40, 12, 3);
  EXPECT_EQ(selection, 3);
  EXPECT_EQ(machine.presents, 0);  // the cursor was never drawn
  EXPECT_EQ(cursorX, 30);
  // The given y is that of the starting row itself: index 3 does not move it to 40 + 3 * 12.
  EXPECT_EQ(cursorY, 40);
}

TEST_F(Cursor, DownThenSpaceChoosesTheRowBelow) {
  hold({});
  // Down is swapped for Space at the second present, so exactly one step of 12 is made, from y 40
  // to 52, with its one pause of 100.
  playPasses({[] { hold({key::down}); }, [] { hold({key::space}); }});
  selectFromList(5, 30, 40, 12, 0);
  EXPECT_EQ(selection, 1);
  EXPECT_EQ(cursorY, 52);
  EXPECT_EQ(machine.pauses, std::vector<std::uint32_t>{100});
}

TEST_F(Cursor, EscCancelsWithMinusOne) {
  hold({key::esc});
  selectFromList(5, 30, 40, 12, 2);
  EXPECT_EQ(selection, -1);
  EXPECT_EQ(machine.presents, 1);  // one pass, then Esc at its end
}

TEST_F(Cursor, TheListDoesNotWrapAtEitherEnd) {
  hold({key::up});
  // stepListSelection works on these globals, which selectFromList would otherwise have set.
  selection = 0;
  cursorX = 30;
  cursorY = 40;
  EXPECT_FALSE(stepListSelection(2, 10));
  EXPECT_EQ(selection, 0);
  EXPECT_EQ(cursorY, 40);
  hold({key::down});
  selection = 2;
  EXPECT_FALSE(stepListSelection(2, 10));
  EXPECT_EQ(selection, 2);
  EXPECT_EQ(cursorY, 40);
  EXPECT_TRUE(machine.pauses.empty());  // no step, no pause
}

TEST_F(Cursor, UpAndDownTogetherStepUpAndBackWithTwoPauses) {
  hold({key::up, key::down});
  // The middle row leaves room both ways: Up goes to row 0 at y 45, then Down returns to row 1 at
  // y 60, each with its own pause.
  selection = 1;
  cursorX = 30;
  cursorY = 60;
  stepListSelection(2, 15);
  EXPECT_EQ(selection, 1);
  EXPECT_EQ(cursorY, 60);
  EXPECT_EQ(machine.pauses, (std::vector<std::uint32_t>{100, 100}));
}

// Space is looked at on entering a pass and Esc at its end, so keys held from the start meet the
// Space check first.
TEST_F(Cursor, SpaceAndEscAtTheTopOfAPassSpaceWins) {
  hold({key::space, key::esc});
  selectFromList(1, 30, 40, 20, 1);
  EXPECT_EQ(selection, 1);
}

TEST_F(Cursor, BothPressedDuringAPassEscWins) {
  // The keys go down during the present, past the Space check of that pass, so the Esc check at
  // its end comes next.
  playPasses({[] { hold({key::space, key::esc}); }});
  selectFromList(1, 30, 40, 20, 0);
  EXPECT_EQ(selection, -1);
}

TEST_F(Cursor, TheScreenUnderTheCursorIsUnchangedAfterwards) {
  const std::vector<std::uint8_t> before = screen;
  machine.keepFrames = true;
  hold({key::down});
  // Down moves the cursor from y 50 to 62 before Esc, so the background has to be restored at two
  // positions.
  playPasses({[] { hold({key::down}); }, [] { hold({key::esc}); }});
  selectFromList(5, 120, 50, 12, 0);
  EXPECT_EQ(screen, before);
  // It was on screen while it ran.
  ASSERT_FALSE(machine.frames.empty());
  EXPECT_NE(std::vector<std::uint8_t>(machine.frames[0].begin(), machine.frames[0].end()),
            std::vector<std::uint8_t>(before.begin(), before.begin() + screenBytes));
}

}  // namespace
}  // namespace velmora
