// The title cycle as a whole and its two scrolled pages: which keys each
// stage looks at, and how long each stage runs.

#include "title/title_sequence.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <vector>

#include "assets/assets.h"
#include "platform/frame_buffers.h"
#include "title/fire.h"
#include "title/lettering.h"
#include "title/scrolls.h"
#include "title/title_screen.h"
#include "title_harness.h"

namespace velmora {
namespace {

using testing::Stage;
using TitleSequence = testing::TitleTest;

// One way of ending the credits and the totals it must leave. A step costs two retraces, so a
// scroll whose last step is n makes 2 * (n + 1) waits: stopping at step 149 gives 300.
struct CreditsStop {
  const char* name;
  int spaceFromStep;  // -1: never
  int waits;
  std::vector<std::uint32_t> pauses;
};

class CreditsScroll : public testing::TitleTest, public ::testing::WithParamInterface<CreditsStop> {};

TEST_P(CreditsScroll, TwoRetracesAStepFourSecondsAtStep150BeforeSpaceIsLookedAt) {
  const CreditsStop& stop = GetParam();
  prepareCredits();
  // Cleared after the preparation so that only retraces of the scroll itself are counted.
  machine.waits = {};
  std::vector<std::uint8_t> atStep150;
  int step = 0;
  // Steps 0 to n - 1 use up 2 * n waits, so the count first passes 2 * n on the opening retrace of
  // step n. For step 150 that is wait 301, and the key is already down when the pause of that step
  // comes.
  machine.onWait = [&](testing::TitleMachine& m) {
    // Held from the first retrace of the step, before its pause.
    if (stop.spaceFromStep >= 0 && m.waitsIn(Stage::credits) > 2 * stop.spaceFromStep)
      testing::holdKey(key::space, true);
  };
  // The scroll polls once a step, after drawing, so the poll count serves as the step number. The
  // copy has to be taken here because the scroll leaves the screen black when it returns.
  machine.onPoll = [&](testing::TitleMachine&) {
    if (step++ == 150) atStep150.assign(videoMemory, videoMemory + screenBytes);
  };
  scrollCredits();
  EXPECT_EQ(machine.waitsIn(Stage::credits), stop.waits);
  EXPECT_EQ(machine.pauses, stop.pauses);
  EXPECT_TRUE(std::all_of(videoMemory, videoMemory + screenBytes, [](std::uint8_t c) { return c == 0; }));
  // 302 waits are 151 steps, the fewest that reach the poll of step 150. Shorter runs never filled
  // atStep150, so there is no picture to compare.
  if (stop.waits < 302) return;
  // At the hold the picture stands at display rows 50..142, centred at x 42.
  ASSERT_EQ(atStep150.size(), screenBytes);
  const int width = imageWidth(creditsPicture), height = imageHeight(creditsPicture);
  // Ties the literal 42 in the comparison below to the width of the picture; an image of another
  // width fails here rather than as a puzzling pixel mismatch.
  ASSERT_EQ((320 - width) / 2, 42);
  for (int y = 0; y < height; ++y)
    ASSERT_EQ(std::memcmp(&atStep150[(50 + y) * 320 + 42], imagePixels(creditsPicture) + y * width, width), 0)
        << "picture row " << y;
}

// The last two cases bracket the hold: Space at step 149 ends the scroll with no pause, while at
// step 150 the 4000 ms pause is still made in full before the key counts. Without keys, 1000 steps
// make 2000 waits.
INSTANTIATE_TEST_SUITE_P(Keys, CreditsScroll,
                         ::testing::Values(CreditsStop{"NoKeys", -1, 2000, {4000}},
                                           CreditsStop{"SpaceFromTheStart", 0, 2, {}},
                                           CreditsStop{"SpaceAtStep149", 149, 300, {}},
                                           CreditsStop{"SpaceAtStep150", 150, 302, {4000}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TitleLines, EveryLineFitsTheScreenWidth) {
  for (const char* line : titleLines) EXPECT_LE(letteringWidth(line), 320) << line;
  for (const char* line : creditLines) EXPECT_LE(letteringWidth(line), 320) << line;
  for (const char* line : storyLines) EXPECT_LE(letteringWidth(line), 320) << line;
}

TEST_F(TitleSequence, TheStoryScrollsOneRetraceAStepFromItsPage) {
  prepareStory();
  machine.waits = {};
  int step = 0;
  bool pageShown = true;
  // At poll n the screen must equal the page from row n down, so the final comparison starts at
  // row 999. The &= keeps a single mismatch from being hidden by later matches.
  machine.onPoll = [&](testing::TitleMachine&) {
    pageShown &= std::memcmp(videoMemory, IntroScreen + step * 320, screenBytes) == 0;
    ++step;
  };
  scrollStory();
  EXPECT_EQ(machine.waitsIn(Stage::story), 1000);
  EXPECT_EQ(step, 1000);
  EXPECT_TRUE(pageShown);
  EXPECT_TRUE(testing::dacHolds(startupPalette, 256));
  // Lettered from row 220 on; the first 20 rows of the page stay black.
  EXPECT_TRUE(std::all_of(IntroScreen, IntroScreen + 220 * 320, [](std::uint8_t c) { return c == 0; }));
  EXPECT_FALSE(
      std::all_of(IntroScreen + 220 * 320, IntroScreen + 245 * 320, [](std::uint8_t c) { return c == 0; }));
}

// The keys a test holds in each stage of each cycle (cycle 0 first), and what
// the stages did: presents per stage and cycle, and retrace waits of the story.
struct Cycles {
  // Indexed first by cycle, then by TitleMachine::index of the stage.
  std::vector<std::array<int, testing::stageCount>> presents, waits;
  // Stays -1 until a wait in the fire opens cycle 0. That wait must come before the first present,
  // which is counted under the current cycle.
  int cycle = -1;
};

// Drives the keys of a whole title sequence and records what happened, through the three hooks of
// the machine. The hooks capture this, so the object must stay in place until runTitleSequence
// returns.
class SequenceRun {
 public:
  explicit SequenceRun(testing::TitleMachine& machine) {
    machine.onWait = [this](testing::TitleMachine&) {
      const Stage stage = testing::stageShown();
      // A fire after any other stage starts a new cycle.
      if (stage == Stage::fire && last != Stage::fire) {
        ++cycles.cycle;
        cycles.presents.emplace_back();
        cycles.waits.emplace_back();
      }
      last = stage;
      if (cycles.cycle >= 0) ++cycles.waits[cycles.cycle][testing::TitleMachine::index(stage)];
      // If the held keys never end the sequence it would cycle forever; throwing from the wait
      // hook is the way out of the loop.
      if (++totalWaits > 60000) throw std::runtime_error("the title sequence did not end");
    };
    machine.onPoll = [this](testing::TitleMachine&) {
      const Stage stage = testing::stageShown();
      // firstTitlePoll has to be called exactly once per poll, in whatever stage, because it also
      // records the stage just polled.
      testing::holdKey(key::enter, enterHeld(cycles.cycle, stage, firstTitlePoll(stage)));
      testing::holdKey(key::space, spaceHeld(cycles.cycle, stage));
    };
    machine.onPresent = [this](testing::TitleMachine&) {
      ++cycles.presents[cycles.cycle][testing::TitleMachine::index(testing::stageShown())];
    };
  }

  // True once per visit to the title: a poll in another stage in between arms it again for the
  // next cycle.
  bool firstTitlePoll(Stage stage) {
    const bool first = stage == Stage::title && lastPolled != Stage::title;
    lastPolled = stage;
    return first;
  }

  // Looked up at poll time, so a test can replace these two after construction. By default no key
  // is held.
  std::function<bool(int cycle, Stage stage, bool firstTitlePoll)> enterHeld = [](int, Stage, bool) {
    return false;
  };
  std::function<bool(int cycle, Stage stage)> spaceHeld = [](int, Stage) { return false; };
  Cycles cycles;

 private:
  // Starting from other lets the very first fire wait open cycle 0 and the very first title poll
  // count as first.
  Stage last = Stage::other, lastPolled = Stage::other;
  long totalWaits = 0;
};

int of(const std::array<int, testing::stageCount>& counts, Stage stage) {
  return counts[testing::TitleMachine::index(stage)];
}

TEST_F(TitleSequence, EnterOnTheFirstTitleFrameEndsAfterLine0AndTheStory) {
  SequenceRun run(machine);
  run.enterHeld = [](int, Stage, bool firstTitlePoll) { return firstTitlePoll; };
  runTitleSequence();
  ASSERT_EQ(run.cycles.presents.size(), 1u);
  const auto& presents = run.cycles.presents[0];
  const auto& waits = run.cycles.waits[0];
  // The seeded frame, 216 burning passes and 70 dying passes, one present each.
  EXPECT_EQ(of(presents, Stage::fire), 1 + 216 + 70);
  EXPECT_EQ(of(waits, Stage::credits), 2000);
  EXPECT_EQ(of(presents, Stage::title), 125);
  EXPECT_EQ(of(waits, Stage::story), 1000);
  EXPECT_EQ(titleDone, 1);
  EXPECT_TRUE(std::all_of(videoMemory, videoMemory + screenBytes, [](std::uint8_t c) { return c == 0; }));
  EXPECT_TRUE(std::all_of(VSCREEN, VSCREEN + screenBytes, [](std::uint8_t c) { return c == 0; }));
  EXPECT_TRUE(testing::dacHolds(startupPalette, 256));
  EXPECT_EQ(drawTarget, VSCREEN);
}

TEST_F(TitleSequence, EnterDuringTheFireOrAScrollIsNotRegistered) {
  SequenceRun run(machine);
  // Held everywhere but on the first title screen; Space cuts the scrolls short.
  run.enterHeld = [](int cycle, Stage stage, bool) { return cycle > 0 || stage != Stage::title; };
  run.spaceHeld = [](int, Stage stage) { return stage == Stage::credits || stage == Stage::story; };
  runTitleSequence();
  ASSERT_EQ(run.cycles.presents.size(), 2u);
  EXPECT_EQ(of(run.cycles.presents[0], Stage::title), 125 + 11 * 126);
  EXPECT_EQ(of(run.cycles.presents[1], Stage::title), 125);
  for (const auto& waits : run.cycles.waits) {
    EXPECT_EQ(of(waits, Stage::credits), 2);
    EXPECT_EQ(of(waits, Stage::story), 1);
  }
}

TEST_F(TitleSequence, SpaceHeldThroughoutSkipsTheBurningAndCutsEachScrollToOneStep) {
  SequenceRun run(machine);
  run.spaceHeld = [](int, Stage) { return true; };
  // Space never ends the sequence, so Enter is held in the third title to finish the run.
  run.enterHeld = [](int cycle, Stage stage, bool) { return cycle == 2 && stage == Stage::title; };
  runTitleSequence();
  ASSERT_EQ(run.cycles.presents.size(), 3u);
  for (int cycle = 0; cycle < 3; ++cycle) {
    const auto& presents = run.cycles.presents[cycle];
    const auto& waits = run.cycles.waits[cycle];
    // Only the 216 burning passes drop out; the seeded frame and the 70 dying passes remain.
    EXPECT_EQ(of(presents, Stage::fire), 1 + 70) << cycle;
    EXPECT_EQ(of(waits, Stage::credits), 2) << cycle;
    // Space does not shorten the title: the first two cycles show the full 1511 presents, and only
    // Enter cuts the third to 125.
    EXPECT_EQ(of(presents, Stage::title), cycle < 2 ? 125 + 11 * 126 : 125) << cycle;
    EXPECT_EQ(of(waits, Stage::story), 1) << cycle;
  }
  // Space stops the credits at step 0, before the hold.
  EXPECT_EQ(std::count(machine.pauses.begin(), machine.pauses.end(), 4000u), 0);
}

}  // namespace
}  // namespace velmora
