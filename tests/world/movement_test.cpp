// Steps of the hero: frame counts, where the hero image stands, the walk
// frames, blocking; and the exploration loop's choice of direction.
#include "world/movement.h"

#include <gtest/gtest.h>

#include "world/exploration.h"
#include "world/map_drawing.h"
#include "world/townspeople.h"
#include "world/world_fixture.h"

namespace velmora {
namespace {

// SetUp loads a default map and puts the hero at (20, 15), then records heroX at each present, so
// a test can check where the hero stood in every frame of a step.
class Movement : public testing::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    load(map);
    standAt(20, 15);
    machine.onPresent = [this](testing::RecordingMachine&) { heroXAtPresents.push_back(heroX); };
  }
  testing::MapFile map;
  std::vector<int> heroXAtPresents;
};

TEST_F(Movement, StepTakesSixteenFramesOrEightWithShiftWithTheHeroAhead) {
  for (int size : {1, 2}) {
    // A size of 1 gives 16 frames and 2 gives 8. With 2, the first present has the hero at
    // heroRestX + 4 and the last at heroRestX + 18.
    heroXAtPresents.clear();
    stepSize = static_cast<std::int16_t>(size);
    const int before = viewX;
    stepRight();
    const int frames = 16 / size;
    ASSERT_EQ(heroXAtPresents.size(), static_cast<std::size_t>(frames));
    // Drawn stepSize pixels ahead of the scrolled view all through the step.
    for (int k = 1; k <= frames; ++k) EXPECT_EQ(heroXAtPresents[k - 1], heroRestX + k * size + size) << k;
    EXPECT_EQ(viewX, before + 1);
    EXPECT_EQ(heroX, heroRestX);
  }
}

TEST_F(Movement, WalkFrameTogglesTwicePerNormalStepAndOncePerFastStep) {
  party[firstHero].walkFrame = 0;
  party[firstHero].walkCounter = 0;
  stepSize = 1;
  stepDown();
  // The frame toggles every eight presents: 16 of them bring it back to 0, and the 8 of the fast
  // step leave it at 1.
  EXPECT_EQ(party[firstHero].walkFrame, 0);
  stepSize = 2;
  stepDown();
  EXPECT_EQ(party[firstHero].walkFrame, 1);
}

TEST_F(Movement, BlockedStepsTurnShowFrameZeroAndPresentOnce) {
  const struct {
    const char* what;
    void (*block)(testing::MapFile&);
  } blocks[] = {
      {"wall", [](testing::MapFile& m) { m.setGround(21, 15, 2); }},
      {"reserved cell", [](testing::MapFile& m) { m.setLayerValue(21, 15, 99); }},
      {"townsperson",
       [](testing::MapFile& m) {
         m.addTownsperson({3, 21, 15, "Hello"});
       }},
  };
  for (const auto& b : blocks) {
    testing::MapFile blocked;
    b.block(blocked);
    load(blocked);
    standAt(20, 15);
    // Starting from frame 1 makes the reset to 0 visible.
    party[firstHero].walkFrame = 1;
    const int presents = machine.presents;
    stepRight();
    EXPECT_EQ(machine.presents, presents + 1) << b.what;
    EXPECT_EQ(viewX, 10) << b.what;
    EXPECT_EQ(party[firstHero].walkFrame, 0) << b.what;
    // The test never resets the counter between cases, yet it is 1 after each: a blocked step
    // restarts it, and its single present counts one.
    EXPECT_EQ(party[firstHero].walkCounter, 1) << b.what;
  }
}

TEST_F(Movement, RightAndLeftTogetherWalkRightAndEscEndsTheLoop) {
  map.write(folder / "maps.001");
  testing::holdKey(key::right, true);
  testing::holdKey(key::left, true);
  machine.onPresent = [](testing::RecordingMachine& m) {
    if (m.presents == 1 + 16) testing::holdKey(key::esc, true);  // after the first frame and one step
  };
  runExploration();
  // The loop begins at the start view, column 13, and not at the 10 that standAt set, so one step
  // right gives 14.
  EXPECT_EQ(viewX, 14);
  EXPECT_EQ(viewY, 8);
  EXPECT_EQ(party[firstHero].facing, 0);
  testing::holdKey(key::right, false);
  testing::holdKey(key::left, false);
  testing::holdKey(key::esc, false);
}

TEST_F(Movement, AnIdlePassKeepsTheWalkFrame) {
  // Neither value is 0, so a reset would show as well as an advance.
  party[firstHero].walkFrame = 1;
  party[firstHero].walkCounter = 3;
  drawMapFrame(false, 0, 0);
  EXPECT_EQ(party[firstHero].walkFrame, 1);
  EXPECT_EQ(party[firstHero].walkCounter, 3);
}

}  // namespace
}  // namespace velmora
