// Key scripts of the headless runner.
#include <gtest/gtest.h>

#include "platform/key_script.h"

namespace velmora {
namespace {

// Each start is computed from refresh 0 and rounded once. Adding the rounded 14268 seventy times
// would give 998760, already 8 us short of the 998768 expected here.
TEST(RefreshClock, BoundariesComeFromTheStartWithoutDrift) {
  EXPECT_EQ(refreshStartUs(0), 0);
  EXPECT_EQ(refreshStartUs(1), 14268);      // 1796 / 125875 s, rounded down
  EXPECT_EQ(refreshStartUs(70), 998768);
  EXPECT_EQ(refreshStartUs(125875), 1796000000);  // exact after a whole cycle
  EXPECT_EQ(refreshStartUs(125876), 1796000000 + 14268);
}

// A bare time counts refreshes and an ms suffix gives milliseconds. Refresh 350 starts at 4993843
// us, so it sorts just ahead of 5000ms although the two look far apart.
TEST(KeyScript, ParsesEveryKindSortedByTimeKeepingFileOrder) {
  std::vector<KeyEvent> events;
  std::string error;
  ASSERT_TRUE(parseKeyScript("# a comment\n"
                             "350 down Space   # held from refresh 350\n"
                             "5000ms up space\n"
                             "120 bytes e0 2A\n"
                             "350 down 200\n"
                             "\n"
                             "0 close\n",
                             events, error))
      << error;
  // Seven lines give five events: the comment line and the blank one add none, yet both still
  // count in line numbers.
  ASSERT_EQ(events.size(), 5u);
  EXPECT_EQ(events[0].kind, KeyEventKind::close);
  EXPECT_EQ(events[1].timeUs, refreshStartUs(120));
  EXPECT_EQ(events[1].bytes, (std::vector<std::uint8_t>{0xE0, 0x2A}));
  EXPECT_EQ(events[2].code, 57);
  EXPECT_EQ(events[2].line, 2);
  EXPECT_EQ(events[3].code, 200);  // same time as line 2, later in the file
  EXPECT_EQ(events[4].timeUs, 5000000);
  EXPECT_EQ(events[4].kind, KeyEventKind::up);
}

// The first line of each script is valid, so the error must name the line that failed, not merely
// the first.
TEST(KeyScript, RefusesMalformedLinesWithTheirNumber) {
  const char* scripts[] = {
      "10 down Space\nten down Space\n",  // not a time
      "10 down Space\n10 press Space\n",  // unknown kind
      "10 down Space\n10 down Spacebar\n",
      "10 down Space\n10 down 256\n",
      "10 down Space\n10 bytes\n",
      "10 down Space\n10 bytes e0 1ff\n",
      "10 down Space\n10 up\n",
      "10 down Space\n-5 up Space\n",
      "10 down Space\n10ms\n",
  };
  for (const char* script : scripts) {
    std::vector<KeyEvent> events;
    std::string error;
    EXPECT_FALSE(parseKeyScript(script, events, error)) << script;
    // Searching backwards from position 0 can match only there, making this a prefix test that
    // leaves the rest of the message free.
    EXPECT_EQ(error.rfind("line 2: ", 0), 0u) << error;
  }
}

}  // namespace
}  // namespace velmora
