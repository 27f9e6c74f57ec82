// Key scripts of the headless runner.
#include "sessions/key_script.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace velmora {
namespace {

TEST(RefreshClock, BoundariesComeFromTheStartWithoutDrift) {
  EXPECT_EQ(refreshStartUs(0), 0);
  EXPECT_EQ(refreshStartUs(1), 14268);  // 1796 / 125875 s, rounded down
  EXPECT_EQ(refreshStartUs(70), 998768);
  EXPECT_EQ(refreshStartUs(125875), 1796000000);  // exact after a whole cycle
  EXPECT_EQ(refreshStartUs(125876), 1796000000 + 14268);
}

TEST(KeyScript, ParsesEveryKindSortedByTimeKeepingFileOrder) {
  std::vector<KeyEvent> events;
  std::string error;
  ASSERT_TRUE(
      parseKeyScript("# a comment\n"
                     "350 down Space   # held from refresh 350\n"
                     "5000ms up space\n"
                     "120 bytes e0 2A\n"
                     "350 down 200\n"
                     "\n"
                     "0 close\n",
                     events, error))
      << error;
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
    EXPECT_EQ(error.rfind("line 2: ", 0), 0u) << error;
  }
}

// Bytes that would vanish from a message, or cut it short, are named by their
// place; a byte order mark from an editor is no fault.
TEST(KeyScript, NamesHiddenBytesByLineAndColumn) {
  using namespace std::string_literals;
  struct Case {
    std::string script;
    const char* error;
  };
  const Case cases[] = {
      {"10 down Space\n20 up Space\n30 d\0wn Space\n"s, "line 3: a NUL byte (0x00) at column 5"},
      {"10 down Space\0\n"s, "line 1: a NUL byte (0x00) at column 14"},
      {"10 down Space # a comment \0\n"s, "line 1: a NUL byte (0x00) at column 27"},
      {"10 down Space\n\x1b[A 20 up Space\n", "line 2: a control byte (0x1B) at column 1"},
      {"10 down Sp\x7f"
       "ace\n",
       "line 1: a control byte (0x7F) at column 11"},
      {"\xEF\xBB\xBF"
       "10 down Space\x01\n",
       "line 1: a control byte (0x01) at column 14"},
      {"10 down Space\n\xEF\xBB\xBF"
       "20 up Space\n",
       nullptr},  // not at the start: a word like any other
  };
  for (const Case& c : cases) {
    std::vector<KeyEvent> events;
    std::string error;
    EXPECT_FALSE(parseKeyScript(c.script, events, error));
    if (c.error != nullptr) {
      EXPECT_EQ(error, c.error);
    } else {
      EXPECT_EQ(error.rfind("line 2: ", 0), 0u) << error;
    }
  }
}

TEST(KeyScript, ToleratesAByteOrderMarkTabsAndCarriageReturns) {
  std::vector<KeyEvent> events;
  std::string error;
  ASSERT_TRUE(
      parseKeyScript("\xEF\xBB\xBF"
                     "10\tdown Space\r\n20 up\tSpace\r\n",
                     events, error))
      << error;
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].code, 57);
  EXPECT_EQ(events[0].timeUs, refreshStartUs(10));
  EXPECT_EQ(events[1].kind, KeyEventKind::up);
}

}  // namespace
}  // namespace velmora

namespace velmora {
namespace {

// A window session's recording: every line kind it adds, read back.
TEST(KeyScript, ReadsTheLinesOfARecording) {
  KeyScript script;
  std::string error;
  ASSERT_TRUE(
      parseKeyScript("# Velmora 0.40a session\n"
                     "start village 12,7\n"
                     "repeat off\n"
                     "0us calendar 1798124799\n"
                     "500000us bytes 39 1c\n"
                     "500000us calendar 4294967295\n"
                     "70 check 13h 4d053005 7bf3f2fd\n"
                     "140 check text 0 ffffffff\n"
                     "1998768us bytes e0 c8\n"
                     "1998770us close\n"
                     "1998770us end\n",
                     script, error))
      << error;
  EXPECT_FALSE(script.keyRepeat);
  EXPECT_TRUE(script.hasStart);
  EXPECT_EQ(script.startMap, "village");
  EXPECT_EQ(script.startColumn, 12);
  EXPECT_EQ(script.startRow, 7);
  EXPECT_EQ(script.calendar, (std::vector<std::int64_t>{1798124799, 4294967295}));
  ASSERT_EQ(script.checks.size(), 2u);
  EXPECT_EQ(script.checks[0].refresh, 70);
  EXPECT_TRUE(script.checks[0].mode13h);
  EXPECT_EQ(script.checks[0].videoCrc, 0x4d053005u);
  EXPECT_EQ(script.checks[0].dacCrc, 0x7bf3f2fdu);
  EXPECT_FALSE(script.checks[1].mode13h);
  EXPECT_EQ(script.checks[1].dacCrc, 0xffffffffu);
  ASSERT_EQ(script.events.size(), 3u);
  EXPECT_EQ(script.events[0].timeUs, 500000);  // microseconds, exactly
  EXPECT_EQ(script.events[1].bytes, (std::vector<std::uint8_t>{0xE0, 0xC8}));
  EXPECT_EQ(script.events[2].kind, KeyEventKind::close);
  EXPECT_EQ(script.endUs, 1998770);
  EXPECT_EQ(script.lastUs, 1998770);

  // A plain script keeps the runner's repeat and has no end.
  ASSERT_TRUE(parseKeyScript("10 down Space\n", script, error)) << error;
  EXPECT_TRUE(script.keyRepeat);
  EXPECT_FALSE(script.hasStart);
  EXPECT_EQ(script.endUs, -1);
  EXPECT_EQ(script.lastUs, refreshStartUs(10));
}

TEST(KeyScript, RefusesMalformedRecordingLinesWithTheirNumber) {
  const char* lines[] = {
      "repeat on",
      "repeat off now",
      "start village",
      "start village 12",
      "start village 12,-1",
      "start village 12,7,3",
      "start village x,7",
      "start village 12,7 extra",
      "5000000000000us down Space",  // past the last time the runner keeps
      "12.5us down Space",
      "10 calendar",
      "10 calendar -1",
      "10 calendar 4294967296",
      "10 calendar 5 6",
      "10ms check 13h 0 0",  // a check is at a refresh's start
      "10 check 13h 0",
      "10 check vga 0 0",
      "10 check 13h 123456789 0",
      "10 check 13h 0 xyz",
      "10 end now",
      "10 check 13h 0 0\n5 check 13h 0 0",  // checks go forward
      "start a 1,1\nstart b 2,2",
      "20 end\n30 down Space",  // nothing after the end
      "20 finish",
  };
  for (const char* line : lines) {
    const std::string text = std::string("1 down Space\n") + line + "\n";
    KeyScript script;
    std::string error;
    EXPECT_FALSE(parseKeyScript(text, script, error)) << line;
    const auto lineNumber = std::count(text.begin(), text.end(), '\n');
    EXPECT_EQ(error.rfind("line " + std::to_string(lineNumber) + ": ", 0), 0u) << line << ": " << error;
  }
}

}  // namespace
}  // namespace velmora
