// Townspeople: the random walk's decisions, the step, drawing and talking.
#include "world/townspeople.h"

#include <gtest/gtest.h>

#include <ostream>

#include "world/map_drawing.h"
#include "world/movement.h"
#include "world/world_fixture.h"

namespace velmora {
namespace {

namespace f = townspersonField;

// Builds a map per test and reads the townspeople's records and layer straight from the loaded
// data. Changes to the map member count only if they come before load, which writes the file and
// reads it back.
class Townspeople : public testing::WorldTest {
 protected:
  std::uint8_t* person(int number) { return townspersonRecord(number); }
  int column(int number) { return readInt16(person(number) + f::column); }
  int row(int number) { return readInt16(person(number) + f::row); }
  // Calls the single advance directly and so bypasses the every-third-call tick of
  // advanceTownspeople: 16 calls make one whole step.
  void advance(int number, int times) {
    for (int i = 0; i < times; ++i) advanceTownsperson(number);
  }
  void loadWith(const testing::TownspersonFixture& townsperson) {
    map.addTownsperson(townsperson);
    load(map);
  }
  testing::MapFile map;
};

// One decision of townsperson 1 at (30, 20). Choices 0 to 3 aim right, left, up and down, and 4 to
// 6 take no step; facings are 0 right, 2 left, 4 down and 6 up.
struct WalkCase {
  const char* name;
  int choice;                               // the first random value % 7
  std::vector<std::pair<int, int>> walls;   // blocking cells around (30, 20)
  std::vector<std::pair<int, int>> others;  // other townspeople
  std::pair<int, int> hero;
  int facingAfter;
  std::pair<int, int> cellAfterStep;
};

class TownspersonWalk : public Townspeople, public ::testing::WithParamInterface<WalkCase> {};

TEST_P(TownspersonWalk, DecidesAndFinishesItsStepAsTheRulesSay) {
  const WalkCase& c = GetParam();
  for (auto [wallColumn, wallRow] : c.walls) map.setGround(wallColumn, wallRow, 2);
  int number = 2;
  // The others are stationary, so they hold their cells while townsperson 1 decides.
  for (auto [otherColumn, otherRow] : c.others)
    map.addTownsperson({number++, otherColumn, otherRow, "", 1, 4, true});
  loadWith({1, 30, 20, "Hi"});
  standAt(c.hero.first, c.hero.second);
  // Seeded right before the first advance, so that the decision draws the value the case asks for.
  seedRandom(testing::seedForChoice(c.choice));
  advance(1, 1);
  EXPECT_EQ(person(1)[f::facing], c.facingAfter);
  // The first advance decides and these 15 complete the cycle of 16. One more would start a new
  // decision.
  advance(1, 15);
  EXPECT_EQ(column(1), c.cellAfterStep.first);
  EXPECT_EQ(row(1), c.cellAfterStep.second);
  EXPECT_EQ(townspersonAt(c.cellAfterStep.first, c.cellAfterStep.second), 1);
  EXPECT_EQ(person(1)[f::walking], 0);
  EXPECT_EQ(readInt16(person(1) + f::offsetX), 0);
  // Nobody else was lost from the layer.
  for (int other = 2; other < number; ++other) EXPECT_EQ(townspersonAt(column(other), row(other)), other);
}

// A closed cell passes the decision on in the order right, left, up, down, starting at the choice.
// With choice 0, a wall at (31, 20) and the hero at (29, 20), right and left fail and up leads to
// (30, 19). When down fails too, the townsperson stays, facing 4. The hero standing in the first
// choice's cell is different: the townsperson turns to the opposite side and does not walk.
INSTANTIATE_TEST_SUITE_P(
    Choices, TownspersonWalk,
    ::testing::Values(
        WalkCase{"HeroInTheWayTurnsItsBack", 0, {}, {}, {31, 20}, 2, {30, 20}},
        WalkCase{"RightClosedLeftOpenWalksLeft", 0, {{31, 20}}, {}, {50, 50}, 2, {29, 20}},
        WalkCase{
            "BoxedInEndsFacingDown", 0, {{31, 20}, {29, 20}, {30, 19}, {30, 21}}, {}, {50, 50}, 4, {30, 20}},
        WalkCase{"DownOnlyTriesDown", 3, {}, {}, {50, 50}, 4, {30, 21}},
        WalkCase{"NoStepOnFourToSix", 5, {}, {}, {50, 50}, 4, {30, 20}},
        WalkCase{"AnotherTownspersonClosesTheCell", 0, {}, {{31, 20}}, {50, 50}, 2, {29, 20}},
        WalkCase{"TheHerosCellIsClosedBeyondTheFirstChoice", 0, {{31, 20}}, {}, {29, 20}, 6, {30, 19}}),
    [](const auto& info) { return std::string(info.param.name); });

// The hero two cells from a townsperson steps towards it; on the step's first
// frame the townsperson decides, with a first choice aimed at the cell the hero
// is entering. That cell is taken from the moment the step begins.
struct MidStepCase {
  const char* name;
  void (*step)();
  std::pair<int, int> entering;  // the hero steps from (20, 15) into this cell
  std::pair<int, int> person;
  int choice;
  int facingAfter;
  std::pair<int, int> cellAfter;
};
// GoogleTest finds this overload through the namespace of MidStepCase and prints the case name in
// place of the raw bytes of the struct.
void PrintTo(const MidStepCase& c, std::ostream* out) { *out << c.name; }

class TownspersonBesideAStep : public Townspeople, public ::testing::WithParamInterface<MidStepCase> {};

TEST_P(TownspersonBesideAStep, NeverWalksIntoTheCellTheHeroIsEntering) {
  const MidStepCase& c = GetParam();
  loadWith({1, c.person.first, c.person.second, "Hi"});
  standAt(20, 15);
  stepSize = 1;
  townspeopleTick = 2;  // the step's first frame advances them
  seedRandom(testing::seedForChoice(c.choice));
  c.step();
  ASSERT_EQ(heroColumn(), c.entering.first);
  ASSERT_EQ(heroRow(), c.entering.second);
  // The hero's 16 frames hold fewer than 16 townsperson advances, so this is still the facing of
  // the first decision.
  EXPECT_EQ(person(1)[f::facing], c.facingAfter);
  EXPECT_EQ(townspersonAt(c.entering.first, c.entering.second), 0);
  // The remainder comes from the live counter: at one tick per frame, advances fall on frames 1,
  // 4, 7, 10, 13 and 16, which leaves 10 to go.
  advance(1, 16 - person(1)[f::stepCounter]);  // to the end of its own step
  EXPECT_EQ(column(1), c.cellAfter.first);
  EXPECT_EQ(row(1), c.cellAfter.second);
  EXPECT_EQ(townspersonAt(c.cellAfter.first, c.cellAfter.second), 1);
  EXPECT_EQ(townspersonAt(c.entering.first, c.entering.second), 0);
}

// In "Right" the townsperson at (22, 15) aims left at (21, 15), finds it closed and goes up to
// (22, 14). In "Up" the choice is down, the last in the order, so it only turns and stays at (20,
// 13).
INSTANTIATE_TEST_SUITE_P(
    Steps, TownspersonBesideAStep,
    ::testing::Values(MidStepCase{"Right", stepRight, {21, 15}, {22, 15}, 1, 6, {22, 14}},
                      MidStepCase{"Left", stepLeft, {19, 15}, {18, 15}, 0, 2, {17, 15}},
                      MidStepCase{"Down", stepDown, {20, 16}, {20, 17}, 2, 4, {20, 18}},
                      MidStepCase{"Up", stepUp, {20, 14}, {20, 13}, 3, 4, {20, 13}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Townspeople, AWalkingTownspersonReservesItsTargetUntilTheStepEnds) {
  loadWith({1, 30, 20, "Hi"});
  standAt(50, 50);
  seedRandom(testing::seedForChoice(0));
  advance(1, 1);
  // The deciding advance already moves one pixel, so the offset is 1 on the first pass and 15 on
  // the last, whose advance then completes the step.
  for (int i = 1; i < 16; ++i) {
    EXPECT_EQ(townspersonAt(31, 20), reservedCell) << i;
    EXPECT_EQ(readInt16(person(1) + f::offsetX), i);
    advance(1, 1);
  }
  // Only now does the number replace the reservation in the target cell, and the cell it came from
  // is empty.
  EXPECT_EQ(townspersonAt(31, 20), 1);
  EXPECT_EQ(townspersonAt(30, 20), 0);
}

TEST_F(Townspeople, StationaryStaysButWalksOnTheSpot) {
  loadWith({1, 30, 20, "Hi", 1, 4, true});
  // 48 advances are three full cycles, so a stationary townsperson passes several decision points
  // without leaving. The frame is 0 up to advance 7, 1 from 8 to 15 and 0 again at 16.
  for (int i = 1; i <= 48; ++i) {
    advance(1, 1);
    EXPECT_EQ(person(1)[f::frame], (i / 8) % 2) << i;
  }
  EXPECT_EQ(column(1), 30);
  EXPECT_EQ(row(1), 20);
}

TEST_F(Townspeople, ALoadedStepCounterOfFiveDecidesElevenAdvancesLater) {
  testing::TownspersonFixture townsperson{1, 30, 20, "Hi"};
  townsperson.stepCounter = 5;
  loadWith(townsperson);
  standAt(50, 50);
  seedRandom(testing::seedForChoice(0));
  // 5 + 11 = 16 completes the loaded cycle without a step; the twelfth advance makes the first
  // decision and reserves the cell on the right.
  advance(1, 11);
  EXPECT_EQ(person(1)[f::walking], 0);
  EXPECT_EQ(townspersonAt(31, 20), 0);
  advance(1, 1);
  EXPECT_EQ(townspersonAt(31, 20), reservedCell);
}

TEST_F(Townspeople, EveryThirdCallAdvancesThemAll) {
  loadWith({1, 30, 20, "Hi", 1, 4, true});
  townspeopleTick = 0;
  for (int call = 0; call < 9; ++call) advanceTownspeople();
  // From tick 0 the advances fall on calls 3, 6 and 9.
  EXPECT_EQ(person(1)[f::stepCounter], 3);
}

TEST_F(Townspeople, RecordsThatDisagreeWithTheLayerAreLeftAlone) {
  map.addTownsperson({1, 300, 20, "Off the grid"});
  map.addTownsperson({2, 30, 20, "Not in its cell"});
  // Has to follow addTownsperson, which enters the number in the layer; clearing the cell leaves
  // record 2 without a match.
  map.setLayerValue(30, 20, 0);
  map.addTownsperson({3, 35, 20, "Fine"});
  load(map);
  const std::vector<std::uint8_t> layer(townspeopleLayer, townspeopleLayer + mapCells);
  // Records lie one after another, so the range from person(1) to person(3) covers records 1 and
  // 2.
  const std::vector<std::uint8_t> first(person(1), person(3));
  for (int i = 0; i < 64; ++i) {
    advanceTownsperson(1);
    advanceTownsperson(2);
  }
  EXPECT_EQ(std::vector<std::uint8_t>(person(1), person(3)), first);
  EXPECT_EQ(std::vector<std::uint8_t>(townspeopleLayer, townspeopleLayer + mapCells), layer);
}

TEST_F(Townspeople, DrawingLeavesOutRowZeroColumnTwentyOneAndRecordZero) {
  map.setTileSolid(1, 10);
  map.addTownsperson({1, 13, 8, "Top-left tile"});               // tile (0, 0): y = -3
  map.addTownsperson({2, 34, 12, "Tile column 21"});             // x = 336
  map.addTownsperson({3, 20, 12, "In view"});                    // tile (7, 4)
  map.bytes()[testing::MapFile::recordsAt + f::appearance] = 1;  // record 0 looks valid and stands in view
  map.bytes()[testing::MapFile::recordsAt + f::column] = 22;
  map.bytes()[testing::MapFile::recordsAt + f::row] = 12;
  load(map);
  // The view starts at column 13, row 8, so a map cell lands on the tile at (column - 13, row -
  // 8): (34, 12) becomes (21, 4), the last of the 22 tile columns in the 352-pixel composition.
  standAt(23, 15);
  drawGroundStill();
  // The ground is solid colour 10, so any other value in the tile means that something was drawn
  // over it.
  auto drawnAt = [](int tileColumn, int tileRow) {
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x)
        if (VSCREEN2[(tileRow * 16 + y) * 352 + tileColumn * 16 + x] != 10) return true;
    return false;
  };
  EXPECT_FALSE(drawnAt(0, 0));
  EXPECT_FALSE(drawnAt(21, 4));
  EXPECT_TRUE(drawnAt(7, 4));
  EXPECT_FALSE(drawnAt(9, 4));  // record 0's cell
}

TEST_F(Townspeople, TalkingTurnsToTheHeroAndBackButNotInMidStep) {
  loadWith({1, 21, 15, "Good day to you.", 1, 4});
  standAt(20, 15);
  party[firstHero].facing = 0;
  testing::holdKey(key::space, true);
  std::vector<int> facingAtPresents;
  machine.onPresent = [&](testing::RecordingMachine&) { facingAtPresents.push_back(person(1)[f::facing]); };
  talkToTownsperson();
  ASSERT_GE(facingAtPresents.size(), 3u);
  EXPECT_EQ(facingAtPresents.front(), 2);   // turned to face the hero while the box shows
  EXPECT_EQ(facingAtPresents.back(), 4);    // and back for the last redraw
  EXPECT_EQ(person(1)[f::stepCounter], 0);  // nothing advanced during the talk
  const int presents = machine.presents;
  // A non-zero offset marks the townsperson as between cells, and talking then returns without
  // presenting a frame.
  writeInt16(person(1) + f::offsetX, 3);
  talkToTownsperson();
  EXPECT_EQ(machine.presents, presents);
  testing::holdKey(key::space, false);
}

}  // namespace
}  // namespace velmora
