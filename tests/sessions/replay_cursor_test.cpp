// The replay cursor both machines play a recording through: events only when
// due and in order, the calendar's reads in turn, and checks that catch a
// display which differs from the one recorded.
#include "sessions/replay_cursor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/frame_buffers.h"
#include "platform/palette.h"

namespace velmora {
namespace {

std::string hex(std::uint32_t value) {
  char text[9];
  std::snprintf(text, sizeof text, "%08x", value);
  return text;
}

KeyScript parsed(const std::string& text) {
  KeyScript script;
  std::string error;
  EXPECT_TRUE(parseKeyScript(text, script, error)) << error;
  return script;
}

TEST(ReplayCursor, HandsOutEachEventOnceWhenItIsDueInScriptOrder) {
  ReplayCursor cursor(parsed("2000us down Space\n1000us bytes e0\n2000us up Space\n"));
  EXPECT_EQ(cursor.nextUs(), 1000);
  EXPECT_EQ(cursor.takeDue(999), nullptr);  // not yet
  const KeyEvent* first = cursor.takeDue(1000);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->kind, KeyEventKind::bytes);
  EXPECT_EQ(cursor.nextUs(), 2000);
  // A look leaves the event where it is.
  ASSERT_NE(cursor.peekDue(2000), nullptr);
  EXPECT_EQ(cursor.peekDue(2000)->kind, KeyEventKind::down);
  EXPECT_EQ(cursor.takeDue(2000)->kind, KeyEventKind::down);
  EXPECT_EQ(cursor.takeDue(2000)->kind, KeyEventKind::up);  // equal times keep the file's order
  EXPECT_EQ(cursor.nextUs(), INT64_MAX);
  EXPECT_EQ(cursor.takeDue(INT64_MAX), nullptr);
  EXPECT_EQ(cursor.peekDue(INT64_MAX), nullptr);
}

TEST(ReplayCursor, ReadsTheCalendarInTurnAndThenHasNoMore) {
  ReplayCursor cursor(parsed("0 calendar 1798124799\n5 calendar 7\n"));
  std::int64_t seconds = -1;
  ASSERT_TRUE(cursor.nextCalendar(seconds));
  EXPECT_EQ(seconds, 1798124799);
  ASSERT_TRUE(cursor.nextCalendar(seconds));
  EXPECT_EQ(seconds, 7);
  seconds = -1;
  EXPECT_FALSE(cursor.nextCalendar(seconds));
  EXPECT_EQ(seconds, -1);
  ReplayCursor none;
  EXPECT_FALSE(none.nextCalendar(seconds));
  EXPECT_EQ(none.nextUs(), INT64_MAX);
  EXPECT_FALSE(none.hasChecks());
}

// A display of one colour, its sums, and a recording's checks made from them
// with one thing changed.
TEST(ReplayCursor, ADisplayUnlikeTheRecordedOneDivergesAndSaysHow) {
  std::fill(std::begin(videoMemory), std::end(videoMemory), 9);
  std::fill(std::begin(dacEntries), std::end(dacEntries), 21);
  DisplaySums sums;
  sums.update();
  const std::uint32_t video = sums.video(), dac = sums.dac();
  auto check = [](const std::string& mode, std::uint32_t v, std::uint32_t d) {
    return "70 check " + mode + " " + hex(v) + " " + hex(d) + "\n";
  };
  struct Case {
    const char* what;
    std::string script;
    std::int64_t refresh;  // where the replay compares
    bool mode13h;
    std::string divergence;  // empty: none
  };
  const Case cases[] = {
      {"the same display", check("13h", video, dac), 70, true, ""},
      {"another frame", check("13h", video ^ 1, dac), 70, true,
       "refresh 70 (video " + hex(video) + ", recorded " + hex(video ^ 1) + ")"},
      {"another palette", check("13h", video, dac ^ 0x100), 70, true,
       "refresh 70 (palette " + hex(dac) + ", recorded " + hex(dac ^ 0x100) + ")"},
      {"another mode", check("text", video, dac), 70, true, "refresh 70 (mode 13h, recorded text)"},
      {"a refresh the recording did not check", check("text", 0, 0), 69, true, ""},
      {"a check the replay went past", check("text", 0, 0), 71, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ReplayCursor cursor(parsed(c.script));
    EXPECT_TRUE(cursor.hasChecks());
    EXPECT_EQ(cursor.diverges(c.refresh, c.mode13h, sums), !c.divergence.empty());
    EXPECT_EQ(std::string(cursor.divergence()), c.divergence);
  }
}

// Each check is compared once: a second look at the same refresh finds none,
// and the next refresh's check is still met.
TEST(ReplayCursor, ComparesEachCheckOnceInRefreshOrder) {
  std::fill(std::begin(videoMemory), std::end(videoMemory), 1);
  DisplaySums sums;
  sums.update();
  ReplayCursor cursor(parsed("70 check 13h 0 0\n140 check 13h 0 0\n"));
  EXPECT_TRUE(cursor.diverges(70, true, sums));
  EXPECT_FALSE(cursor.diverges(70, true, sums));
  EXPECT_TRUE(cursor.diverges(140, true, sums));
  EXPECT_EQ(std::string(cursor.divergence()),
            "refresh 140 (video " + hex(sums.video()) + ", recorded 00000000)");
}

}  // namespace
}  // namespace velmora
