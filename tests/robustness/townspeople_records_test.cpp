// Townspeople records that a map file got wrong: outside the grid, at odds
// with the layer, sharing a cell, out-of-range looks and facings, a message
// without a NUL, counters above 15, a step under way that reserved nothing.
// None may crash, write outside the layer, or lose someone else's number.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/party.h"
#include "world/map_drawing.h"
#include "world/townspeople.h"
#include "world/world_fixture.h"

namespace velmora {
namespace {

namespace f = townspersonField;
using testing::TownspersonFixture;

// The helpers read the loaded records and layer directly, so the checks see raw bytes. Each test
// gets a new object, and with it an unmodified default room; tests that loop over cases build a
// local map instead.
class BadTownspeople : public testing::WorldTest {
 protected:
  // Records lie one after another, so person(n + 1) also serves as the end of record n.
  std::uint8_t* person(int number) { return townspersonRecord(number); }
  int column(int number) { return readInt16(person(number) + f::column); }
  // Counting over the whole layer shows a duplicate (2 or more) as well as a lost number (0),
  // wherever it ended up.
  int occurrences(std::uint8_t value) {
    return static_cast<int>(std::count(townspeopleLayer, townspeopleLayer + mapCells, value));
  }
  void advance(int number, int times) {
    for (int i = 0; i < times; ++i) advanceTownsperson(number);
  }
  std::vector<std::uint8_t> recordBytes(int number) {
    return {person(number), person(number) + townspersonBytes};
  }
  testing::MapFile map;
};

TEST_F(BadTownspeople, OutsideTheGridOrAtOddsWithTheLayerTheyAreLeftAlone) {
  map.addTownsperson({1, -1, 20, "Left of the grid"});
  // addTownsperson writes no layer cell for a position outside the grid, so this is the only place
  // where number 1 appears.
  map.setLayerValue(20, 10, 1);  // the layer names it somewhere else
  map.addTownsperson({2, 30, 200, "Below the grid"});
  map.addTownsperson({3, 32767, -32768, "Far out"});
  load(map);
  const auto layer = std::vector<std::uint8_t>(townspeopleLayer, townspeopleLayer + mapCells);
  // The range covers records 1 to 3 in full, so a change to any field shows, not only a move.
  const auto records = std::vector<std::uint8_t>(person(1), person(4));
  for (int pass = 0; pass < 96; ++pass) advanceTownspeople();
  EXPECT_EQ(std::vector<std::uint8_t>(person(1), person(4)), records);
  EXPECT_EQ(std::vector<std::uint8_t>(townspeopleLayer, townspeopleLayer + mapCells), layer);
}

TEST_F(BadTownspeople, TwoSharingACellNeverDuplicateOrLoseANumber) {
  map.addTownsperson({1, 30, 20, "First"});
  // The second call overwrites the shared layer cell with 2, so number 1 has a record but no cell.
  map.addTownsperson({2, 30, 20, "Second, named by the layer"});
  load(map);
  // Nothing is reloaded between seeds: each one carries on from where the last left number 2, 2400
  // passes in all.
  for (std::uint32_t seed = 1; seed <= 5; ++seed) {
    seedRandom(seed);
    for (int pass = 0; pass < 48 * 10; ++pass) advanceTownspeople();
    EXPECT_EQ(occurrences(1), 0);
    EXPECT_EQ(occurrences(2), 1);
    // The one the layer doesn't name must stay put, for a step would write its number into a cell
    // it never held.
    EXPECT_EQ(column(1), 30);
  }
}

TEST_F(BadTownspeople, LooksAndFacingsOutsideTheImagesAreNotDrawn) {
  // The limit on the facing depends on the appearance: facing 7 with frame 1 is drawn for
  // appearance 1 but not for 2, which is still drawn with facing 6.
  const struct {
    int appearance, facing, frame;
    bool drawn;
  } cases[] = {{0, 4, 0, false}, {3, 0, 0, false},   {255, 6, 1, false}, {1, 7, 1, true},
               {2, 7, 1, false}, {1, 255, 0, false}, {2, 0, 200, false}, {2, 6, 1, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.appearance << " " << c.facing << " " << c.frame);
    testing::MapFile map;
    map.addTownsperson({1, 25, 15, "", c.appearance, c.facing, true, 0, c.frame});
    load(map);
    // With the buffer zeroed, a nonzero byte afterwards can only come from drawTownspeople.
    std::fill(VSCREEN2, VSCREEN2 + vscreen2Bytes, 0);
    drawTownspeople();
    EXPECT_EQ(std::any_of(VSCREEN2, VSCREEN2 + vscreen2Bytes, [](std::uint8_t b) { return b != 0; }),
              c.drawn);
    advance(1, 40);  // a stationary record only animates, whatever its values
    EXPECT_EQ(townspersonAt(25, 15), 1);
  }
}

TEST_F(BadTownspeople, AMessageFillingItsFieldIsShownWithoutReadingOrWritingPastIt) {
  TownspersonFixture talker{1, 24, 15, std::string(f::messageBytes, 'w'), 1, 4, true};
  // A blank after every 60 letters gives the text places to break. The message still fills the
  // whole field, so no NUL is left in it.
  for (std::size_t at = 60; at < talker.message.size(); at += 61) talker.message[at] = ' ';
  map.addTownsperson(talker);
  map.addTownsperson({2, 26, 15, "Next record"});
  load(map);
  person(1)[f::stepCounter] = 0;
  // This runs from the first byte after the message, through the rest of record 1, to the end of
  // record 2.
  const auto after = std::vector<std::uint8_t>(person(1) + f::messageBytes, person(3));
  party[firstHero].facing = 0;
  // No keyboard feeds the test, so Space is held from inside the poll itself; a wait for a key can
  // then end.
  machine.onPoll = [](testing::RecordingMachine&) { testing::holdKey(key::space, true); };
  talkToTownsperson();
  // Proves that the message was really shown; without it the comparison below would also pass if
  // no talk took place.
  EXPECT_GT(machine.presents, 100);
  // Blanks became line breaks; nothing past the field changed.
  EXPECT_EQ(std::count(person(1), person(1) + f::messageBytes, 'w'), f::messageBytes - 32);
  EXPECT_EQ(std::vector<std::uint8_t>(person(1) + f::messageBytes, person(3)), after);
}

TEST_F(BadTownspeople, ACounterAbove15CountsRoundTheByteBeforeTheFirstDecision) {
  for (int counter : {16, 200, 255}) {
    SCOPED_TRACE(counter);
    testing::MapFile map;
    map.addTownsperson({1, 30, 20, "Late", 1, 4, false, counter});
    load(map);
    seedRandom(testing::seedForChoice(0));  // right, which is open
    // The calls needed to wrap to 0: 240 from 16, 56 from 200, 1 from 255. Only the call after
    // that decides on a step.
    advance(1, 256 - counter);
    EXPECT_EQ(person(1)[f::stepCounter], 0);
    EXPECT_EQ(townspersonAt(31, 20), 0);
    advance(1, 1);
    // A step that starts puts the reserved value in its target cell, one column to the right.
    EXPECT_EQ(townspersonAt(31, 20), reservedCell);
  }
}

TEST_F(BadTownspeople, AStepUnderWayInTheFileEndsWhereItStartedUnlessItsTargetWasReserved) {
  // Facing 0 adds 1 to the column: 40 leads into the wall at 41, 33 onto number 2 at 34, and 239
  // past the last column. Only the case with its target reserved ends one column further.
  const struct {
    const char* name;
    int column, facing;
    bool reserved;  // the file holds 99 in the target cell
    int columnAfter;
  } cases[] = {
      {"IntoAWall", 40, 0, false, 40},        {"OntoSomeoneElse", 33, 0, false, 33},
      {"OffTheGrid", 239, 0, false, 239},     {"OntoFreeFloor", 30, 2, false, 30},
      {"ItsOwnReservation", 30, 0, true, 31},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // For column 239 the floor runs to the grid's edge, so it is the edge and not a wall that
    // stops the step.
    testing::MapFile map(1, 2, 10, 7, c.column == 239 ? 239 : 40, 30);
    map.addTownsperson({1, c.column, 20, "Walking", 1, c.facing});
    map.addTownsperson({2, 34, 20, "Standing", 1, 4, true});
    if (c.reserved) map.setLayerValue(c.column + 1, 20, reservedCell);
    // The fixture has no walking field, so the flag is set in record 1's bytes, before they are
    // loaded.
    map.bytes()[testing::MapFile::recordsAt + townspersonBytes + f::walking] = 1;
    load(map);
    // The counter starts at 0, so 16 calls take it through one whole step.
    advance(1, 16);
    EXPECT_EQ(column(1), c.columnAfter);
    EXPECT_EQ(townspersonAt(c.columnAfter, 20), 1);
    EXPECT_EQ(occurrences(1), 1);
    EXPECT_EQ(occurrences(2), 1);
    EXPECT_EQ(occurrences(reservedCell), 0);
    EXPECT_EQ(person(1)[f::walking], 0);
  }
}

}  // namespace
}  // namespace velmora
