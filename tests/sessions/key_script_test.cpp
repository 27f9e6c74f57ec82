// Key scripts of the headless runner.
#include "sessions/key_script.h"

#include <gtest/gtest.h>
#include <stdio.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "support/temporary_folder.h"

namespace velmora {
namespace {

// The start of refresh n is worked out from n itself, not by adding up rounded lengths. Seventy
// times 14268 would give 998760, 8 us short of the 998768 expected here, and the gap would grow
// with the length of a session.
TEST(RefreshClock, BoundariesComeFromTheStartWithoutDrift) {
  EXPECT_EQ(refreshStartUs(0), 0);
  EXPECT_EQ(refreshStartUs(1), 14268);  // 1796 / 125875 s, rounded down
  EXPECT_EQ(refreshStartUs(70), 998768);
  EXPECT_EQ(refreshStartUs(125875), 1796000000);  // exact after a whole cycle
  // One past the whole cycle repeats the fraction of refresh 1, so the remainder starts again from
  // nothing and no rounding is carried over.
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
  // Hex digits are read in either case: the script has e0 and 2A.
  EXPECT_EQ(events[1].bytes, (std::vector<std::uint8_t>{0xE0, 0x2A}));
  // A key's name gives its code, 57 for Space. The up line spells it in lower case, and the script
  // is still accepted.
  EXPECT_EQ(events[2].code, 57);
  EXPECT_EQ(events[2].line, 2);
  EXPECT_EQ(events[3].code, 200);  // same time as line 2, later in the file
  EXPECT_EQ(events[4].timeUs, 5000000);
  EXPECT_EQ(events[4].kind, KeyEventKind::up);
}

// The first line of each script is good and the fault is on the second, so a reader that stopped
// counting, or blamed the line before, would fail here.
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
    // rfind with position 0 can match only at the very start, which makes this a test for a
    // prefix. The wording after the number is left open.
    EXPECT_EQ(error.rfind("line 2: ", 0), 0u) << error;
  }
}

// Bytes that would vanish from a message, or cut it short, are named by their
// place; a byte order mark from an editor is no fault.
TEST(KeyScript, NamesHiddenBytesByLineAndColumn) {
  using namespace std::string_literals;
  // The script is a std::string because some cases hold a NUL, where a plain C string would end. A
  // null error means that only the line number is checked.
  struct Case {
    std::string script;
    const char* error;
  };
  // Columns count bytes from 1: in "30 d" the four bytes before the NUL put it at column 5. A byte
  // inside a comment is refused too, and a byte order mark at the start of the text takes up no
  // columns. Some literals are split because a hex escape swallows every hex digit after it:
  // "\x7f" followed directly by "ace" would be read as one escape.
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

// Tab and carriage return are control bytes as well, but they separate words instead of being
// refused. If the carriage return stayed in the last word, "Space" would no longer match a key
// name; if the mark stayed in the first, "10" would not be a time.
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
  // The same script is parsed into twice below, so it also shows that a second parse clears what
  // the first one set.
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
  // Calendar values go to a list of their own in file order, not among the events. The second is
  // the largest that 32 bits hold, kept in a signed 64-bit entry so that it doesn't turn negative.
  EXPECT_EQ(script.calendar, (std::vector<std::int64_t>{1798124799, 4294967295}));
  ASSERT_EQ(script.checks.size(), 2u);
  // A check keeps its refresh number as written and isn't turned into microseconds, unlike the
  // time of an event.
  EXPECT_EQ(script.checks[0].refresh, 70);
  EXPECT_TRUE(script.checks[0].mode13h);
  EXPECT_EQ(script.checks[0].videoCrc, 0x4d053005u);
  EXPECT_EQ(script.checks[0].dacCrc, 0x7bf3f2fdu);
  EXPECT_FALSE(script.checks[1].mode13h);
  EXPECT_EQ(script.checks[1].dacCrc, 0xffffffffu);
  // Two bytes lines and the close make three; calendar, check and end lines add no event.
  ASSERT_EQ(script.events.size(), 3u);
  EXPECT_EQ(script.events[0].timeUs, 500000);  // microseconds, exactly
  EXPECT_EQ(script.events[1].bytes, (std::vector<std::uint8_t>{0xE0, 0xC8}));
  EXPECT_EQ(script.events[2].kind, KeyEventKind::close);
  EXPECT_EQ(script.endUs, 1998770);
  // The end line sets lastUs too. Here it falls at the same microsecond as the close, which is
  // allowed: only a line after the end is refused.
  EXPECT_EQ(script.lastUs, 1998770);

  // A plain script keeps the runner's repeat and has no end.
  ASSERT_TRUE(parseKeyScript("10 down Space\n", script, error)) << error;
  EXPECT_TRUE(script.keyRepeat);
  // The recording parsed before left this true and keyRepeat false, so both must go back to their
  // defaults here.
  EXPECT_FALSE(script.hasStart);
  EXPECT_EQ(script.endUs, -1);
  EXPECT_EQ(script.lastUs, refreshStartUs(10));
}

// Several cases sit one step past a limit: 4294967296 is one more than the largest calendar value,
// and 123456789 has nine hex digits where a 32-bit sum has room for eight. Others have a word too
// few or one too many, since extra words are refused and not skipped.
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
    // The text ends with a newline and the fault is on its last line, so the number of newlines is
    // the number of that line. A case of two lines gives 3, after the good first line.
    const auto lineNumber = std::count(text.begin(), text.end(), '\n');
    EXPECT_EQ(error.rfind("line " + std::to_string(lineNumber) + ": ", 0), 0u) << line << ": " << error;
  }
}

}  // namespace
}  // namespace velmora

namespace velmora {
namespace {

// Reads text through both readers, the whole text and the stream, which must
// agree on every script.
struct BothReads {
  bool parsed;
  KeyScript script;
  std::string error;
};

// Returns what the whole-text reader gave. The callers check that result in detail, and the stream
// reader is held to it here by its verdict, its message, the numbers of events and checks, and
// lastUs, not by every field.
BothReads readBoth(const std::string& text) {
  BothReads whole;
  whole.parsed = parseKeyScript(text, whole.script, whole.error);
  KeyScript streamed;
  std::string streamError;
  // fmemopen of no bytes is refused on some systems; an empty text is a file of none.
  std::string copy = text.empty() ? std::string("\n") : text;
  // The stream reads straight from copy, which must therefore outlive it. For an empty text the
  // size passed is 0, so the newline standing in for it is never read.
  std::FILE* stream = ::fmemopen(copy.data(), text.empty() ? 0 : copy.size(), "rb");
  if (stream == nullptr && text.empty()) return whole;
  EXPECT_NE(stream, nullptr);
  // An ASSERT can't be used in a function that returns a value, so a failed open is reported above
  // and then left by hand.
  if (stream == nullptr) return whole;
  const bool streamParsed = readKeyScript(stream, streamed, streamError);
  std::fclose(stream);
  // Some scripts run to megabytes; the first 200 bytes are enough to tell which one failed.
  EXPECT_EQ(streamParsed, whole.parsed) << text.substr(0, 200);
  EXPECT_EQ(streamError, whole.error) << text.substr(0, 200);
  // What a refused script leaves in its fields is not compared, since only the message counts
  // then.
  if (streamParsed && whole.parsed) {
    EXPECT_EQ(streamed.events.size(), whole.script.events.size());
    EXPECT_EQ(streamed.checks.size(), whole.script.checks.size());
    EXPECT_EQ(streamed.lastUs, whole.script.lastUs);
  }
  return whole;
}

// A window's recording written up to a full disk: its last line stops where
// the disk filled. Left in, the cut check (or a key byte cut to another byte)
// would make the replay diverge from the session it records.
TEST(KeyScript, LeavesOutARecordingsCutLastLineButReadsAPlainScriptsLastLine) {
  // The counts are looked at only when parsed is true, the error only when it is false.
  struct Case {
    const char* what;
    const char* text;
    bool parsed;
    std::size_t events, checks;
    const char* error;
  };
  // The cut check would parse: 0297 is a valid sum, only not the one that was being written. So a
  // missing newline decides, not a failed parse, and only when an earlier line is a version line.
  // The whole line goes, which is why "bytes 1c 9" leaves no event at all rather than one with the
  // byte 1c.
  const Case cases[] = {
      {"a recording cut inside a check's sum",
       "version 0.40a\n70 check 13h 0 0\n2030 check 13h 550959bc 0297", true, 0, 1, nullptr},
      {"a plain script's same last line is read", "70 check 13h 0 0\n2030 check 13h 550959bc 0297", true, 0,
       2, nullptr},
      {"a recording cut inside a word", "version 0.40a\n10 down Space\n20 dow", true, 1, 0, nullptr},
      {"a plain script's cut word is refused", "10 down Space\n20 dow", false, 0, 0,
       "line 2: unknown event 'dow'; expected down, up, bytes, close, calendar, check, ending or end"},
      {"a recording cut inside a bytes line", "version 0.40a\n500us bytes 1c 9", true, 0, 0, nullptr},
      {"a plain script's last bytes line counts", "500us bytes 1c 9", true, 1, 0, nullptr},
      {"a recording's last line with its newline counts", "version 0.40a\n10 down Space\n", true, 1, 0,
       nullptr},
      {"a version line cut itself is read: no earlier line made it a recording",
       "10 down Space\nversion 0.40a", true, 1, 0, nullptr},
      {"a recording's cut last line is left out even when it would be refused",
       "version 0.40a\n10 down Spac\x01", true, 0, 0, nullptr},
  };
  for (const Case& c : cases) {
    const BothReads read = readBoth(c.text);
    EXPECT_EQ(read.parsed, c.parsed) << c.what << ": " << read.error;
    if (c.parsed) {
      EXPECT_EQ(read.script.events.size(), c.events) << c.what;
      EXPECT_EQ(read.script.checks.size(), c.checks) << c.what;
    } else {
      EXPECT_EQ(read.error, c.error) << c.what;
    }
  }
}

// What each line of a whole run sets, and where lastUs comes from.
TEST(KeyScript, EachRunLineSetsItsField) {
  // In the three times -1 stands for none. lastUs is the latest time in the script, not the time
  // of its last line: with a key at 30ms and then an ending at 10ms it is 30000.
  struct Case {
    const char* what;
    const char* text;
    bool keyRepeat;
    const char* version;
    std::size_t dataFiles;
    std::int64_t endingUs, endUs, lastUs;
  };
  const Case cases[] = {
      {"nothing: the runner's defaults", "# only a comment\n", true, "", 0, -1, -1, -1},
      {"repeat off turns the runner's repeat off", "repeat off\n", false, "", 0, -1, -1, -1},
      {"a version line", "version 0.40a\n", true, "0.40a", 0, -1, -1, -1},
      {"data lines in file order", "data maps.001 3300 1cd50d9d\ndata items.dat 0 0\n", true, "", 2, -1, -1,
       -1},
      {"an ending counts toward lastUs", "10ms ending\n", true, "", 0, 10000, -1, 10000},
      {"the end after the ending", "10ms ending\n20ms end\n", true, "", 0, 10000, 20000, 20000},
      {"an ending before a later key", "30ms down Space\n10ms ending\n", true, "", 0, 10000, -1, 30000},
  };
  for (const Case& c : cases) {
    const BothReads read = readBoth(c.text);
    // A refused script would make each field check below fail as well, so the test stops here with
    // the parser's own message.
    ASSERT_TRUE(read.parsed) << c.what << ": " << read.error;
    EXPECT_EQ(read.script.keyRepeat, c.keyRepeat) << c.what;
    EXPECT_EQ(read.script.version, c.version) << c.what;
    EXPECT_EQ(read.script.dataFiles.size(), c.dataFiles) << c.what;
    EXPECT_EQ(read.script.endingUs, c.endingUs) << c.what;
    EXPECT_EQ(read.script.endUs, c.endUs) << c.what;
    EXPECT_EQ(read.script.lastUs, c.lastUs) << c.what;
  }
  const BothReads data = readBoth("data maps.001 3300 1cd50d9d\ndata items.dat 4294967296 0x0\n");
  ASSERT_TRUE(data.parsed) << data.error;
  EXPECT_EQ(data.script.dataFiles[0].name, "maps.001");
  EXPECT_EQ(data.script.dataFiles[0].size, 3300u);
  EXPECT_EQ(data.script.dataFiles[0].crc, 0x1cd50d9du);
  EXPECT_EQ(data.script.dataFiles[1].name, "items.dat");
  // This is 2 to the power 32, which a 32-bit size would turn into 0. The size is read as decimal
  // and the sum as hex, where a leading 0x is accepted.
  EXPECT_EQ(data.script.dataFiles[1].size, 4294967296u);
  EXPECT_EQ(data.script.dataFiles[1].crc, 0u);
}

// The earlier tests of refusals check only the line number; this one checks the whole message, so
// changing any wording in the parser means changing it here.
TEST(KeyScript, RefusesMalformedVersionDataAndEndingLinesWithTheirNumber) {
  // One byte longer than a name may be, so this is the shortest name refused for its length alone.
  const std::string longName(dataFileNameBytes + 1, 'n');
  struct Case {
    std::string lines;
    const char* error;  // after "line N: "
  };
  // The name ".." holds no slash but is refused as well, because it means the folder above. Two
  // checks at the same refresh are refused like a step back, and 0009 is compared and shown as the
  // number 9.
  const Case cases[] = {
      {"version", "version takes one word, the game's version"},
      {"version 0.40a extra", "version takes one word, the game's version"},
      {"version 0.40a\nversion 0.41", "a second version line"},
      {"data maps.001", "data takes a file's name, its size in bytes and its CRC-32 in hex"},
      {"data maps.001 3300", "data takes a file's name, its size in bytes and its CRC-32 in hex"},
      {"data maps.001 3300 0 0", "data takes a file's name, its size in bytes and its CRC-32 in hex"},
      {"data maps.001 -1 0", "data takes a file's name, its size in bytes and its CRC-32 in hex"},
      {"data maps.001 1k 0", "data takes a file's name, its size in bytes and its CRC-32 in hex"},
      {"data maps.001 10 123456789", "data takes a file's name, its size in bytes and its CRC-32 in hex"},
      {"data maps.001 10 xyz", "data takes a file's name, its size in bytes and its CRC-32 in hex"},
      {"data maps/001 10 0",
       "data names a file in the data folder (no '/', at most 64 bytes), not 'maps/001'"},
      {"data .. 10 0", "data names a file in the data folder (no '/', at most 64 bytes), not '..'"},
      {"data " + longName + " 10 0",
       "data names a file in the data folder (no '/', at most 64 bytes), not '"
       "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn'..."},
      {"data maps.001 10 0\ndata maps.001 10 0", "a second data line for 'maps.001'"},
      {"10 ending now", "ending takes nothing after it"},
      {"10 ending\n20 ending", "a second ending line"},
      {"20 end\n30 ending", "a line after the end line"},
      {"10 check 13h 0 0\n10 check 13h 0 0", "checks go forward: refresh 10 after 10"},
      {"10 check 13h 0 0\n0009 check 13h 0 0", "checks go forward: refresh 9 after 10"},
  };
  for (const Case& c : cases) {
    const std::string text = "1 down Space\n" + c.lines + "\n";
    const BothReads read = readBoth(text);
    EXPECT_FALSE(read.parsed) << c.lines;
    const auto lineNumber = std::count(text.begin(), text.end(), '\n');
    EXPECT_EQ(read.error, "line " + std::to_string(lineNumber) + ": " + c.error) << c.lines;
  }
}

// A refusal is one short line whatever word the script holds.
TEST(KeyScript, QuotesAndCutsTheWordsItRefuses) {
  // Long, but with the rest of its line still under the 4096 bytes a line may hold. The word
  // itself is therefore what gets refused, and its message shows the first 40 bytes with the dots
  // after the closing quote.
  const std::string word4000(4000, 'w');
  struct Case {
    const char* what;
    std::string text;
    std::string error;
  };
  // The byte 0xFF occurs nowhere in valid UTF-8 and is shown as an escape, while the two bytes of
  // a valid letter are shown as they are. A word of 10 KB never gets that far: its line is refused
  // for its length first.
  const Case cases[] = {
      {"a byte that is not UTF-8",
       "10 down Sp\xff"
       "ce\n",
       "line 1: 'Sp\\xFFce' is not a key name or a code 1..255"},
      {"a time of 4000 bytes", word4000 + " down Space\n",
       "line 1: '" + std::string(40, 'w') + "'... is not a refresh number or a time in ms or us"},
      {"a kind of 4000 bytes", "10 " + word4000 + "\n",
       "line 1: unknown event '" + std::string(40, 'w') +
           "'...; expected down, up, bytes, close, calendar, check, ending or end"},
      {"a hex byte in UTF-8", "10 bytes 1c \xc3\xa9\n", "line 1: '\xc3\xa9' is not a hex byte"},
      {"a word of 10 KB is a line too long, shown not at all", "10 down " + std::string(10'240, 'k') + "\n",
       "line 1: longer than 4096 bytes, the most a line holds"},
      {"a check's refresh of many zeros is shown as the number it is",
       "10 check 13h 0 0\n" + std::string(3000, '0') + "10 check 13h 0 0\n",
       "line 2: checks go forward: refresh 10 after 10"},
  };
  for (const Case& c : cases) {
    const BothReads read = readBoth(c.text);
    EXPECT_FALSE(read.parsed) << c.what;
    EXPECT_EQ(read.error, c.error) << c.what;
    EXPECT_EQ(read.error.find('\n'), std::string::npos) << c.what;
  }
}

// A stream of one line that never ends, counting what it gave: a reader
// that held a line whole would read all of it.
struct EndlessLine {
  // Counts the bytes handed to the stream, which may be more than the reader has taken from it
  // because of buffering.
  std::size_t given = 0;
  static constexpr std::size_t most = 64 << 20;  // then an end, so a wrong reader stops too
};

// The read function for fopencookie. Once most bytes are given, count is 0, which the stream takes
// as the end of the file.
ssize_t readEndlessLine(void* cookie, char* buffer, std::size_t size) {
  auto& line = *static_cast<EndlessLine*>(cookie);
  const std::size_t count = std::min(size, EndlessLine::most - line.given);
  std::memset(buffer, 'x', count);
  // Only the first block starts with a time and a space, so that the line begins like a real one.
  // The test on count keeps the copy inside a very small buffer.
  if (line.given == 0 && count > 2) std::memcpy(buffer, "1 ", 2);
  line.given += count;
  return static_cast<ssize_t>(count);
}

TEST(KeyScriptFile, RefusesALineOverTheLimitWithoutReadingItWhole) {
  EndlessLine line;
  // The cookie is the local line, so the stream must be closed before it goes away. The three null
  // functions are write, seek and close, none of which a plain read from front to back needs.
  std::FILE* stream = ::fopencookie(&line, "rb", {readEndlessLine, nullptr, nullptr, nullptr});
  ASSERT_NE(stream, nullptr);
  KeyScript script;
  std::string error;
  EXPECT_FALSE(readKeyScript(stream, script, error));
  std::fclose(stream);
  EXPECT_EQ(error, "line 1: longer than 4096 bytes, the most a line holds");
  // A block of the reader's and the stream's own buffer, not the line.
  EXPECT_LT(line.given, std::size_t{1} << 20);
}

// This overload opens the file itself and puts the path before each message, while the one taking
// a stream gives the message alone.
TEST(KeyScriptFile, NamesItsPathAndTheLineOfAFault) {
  testing::TemporaryFolder folder;
  const std::string longLine = "10 down Space\n20 down " + std::string(8 << 20, 'S') + "\n30 up Space\n";
  struct Case {
    const char* what;
    const char* name;
    std::string text;   // nullptr-free: written unless empty and named "missing"
    std::string error;  // after "PATH: "
  };
  // At the limit, 8 bytes of "10 bytes", the padding and 3 bytes of " 1c" add up to exactly
  // keyScriptLineBytes, so the newline is not counted. One more space is already too many.
  const Case cases[] = {
      {"a line of 8 MB", "long.keys", longLine, "line 2: longer than 4096 bytes, the most a line holds"},
      {"a line of exactly the limit is read", "limit.keys",
       "10 bytes" + std::string(keyScriptLineBytes - 8 - 3, ' ') + " 1c\n", ""},
      {"one byte over the limit", "over.keys",
       "10 bytes" + std::string(keyScriptLineBytes - 8 - 2, ' ') + " 1c\n",
       "line 1: longer than 4096 bytes, the most a line holds"},
      {"a malformed line", "bad.keys", "10 down Space\n\n20 hold Space\n",
       "line 3: unknown event 'hold'; expected down, up, bytes, close, calendar, check, ending or end"},
      {"no file", "missing.keys", "", "no such file"},
  };
  for (const Case& c : cases) {
    const std::string path = (folder / c.name).string();
    // Only the empty text decides that no file is written, so an empty file can't be tested
    // through this table.
    if (!c.text.empty()) folder.write(c.name, c.text);
    KeyScript script;
    std::string error;
    // Reading must succeed exactly when the case expects no message.
    EXPECT_EQ(readKeyScript(path, script, error), c.error.empty()) << c.what << ": " << error;
    if (!c.error.empty()) {
      EXPECT_EQ(error, path + ": " + c.error) << c.what;
    }
  }
  KeyScript script;
  std::string error;
  ASSERT_TRUE(readKeyScript((folder / "limit.keys").string(), script, error)) << error;
  // The byte stands at the very end of the longest line allowed, so finding it shows that the line
  // was read to its end and not cut short.
  ASSERT_EQ(script.events.size(), 1u);
  EXPECT_EQ(script.events[0].bytes, (std::vector<std::uint8_t>{0x1c}));
  // On Linux a directory can be opened for reading and only the read itself fails, so a successful
  // open is not enough to tell it from a file.
  EXPECT_FALSE(readKeyScript(folder.path().string(), script, error));
  EXPECT_EQ(error, folder.path().string() + ": is a directory");
}

// The caps on a whole script: refused at the line that passes one, in one
// line, before memory runs out.
TEST(KeyScript, RefusesAScriptOverItsCaps) {
  // A thousand bytes take 3007 characters, which keeps the line under its own limit; otherwise the
  // script would be refused for that first.
  std::string bytesLine = "1 bytes";
  for (int i = 0; i < 1000; ++i) bytesLine += " 2a";
  bytesLine += '\n';
  std::string manyBytes;
  for (std::int64_t i = 0; i < keyScriptMostEntries / 1000; ++i) manyBytes += bytesLine;
  // Refused at the line after the cap: every line up to it was read.
  struct Case {
    const char* what;
    std::string text;
    std::string error;
    bool bothReaders;  // the kinds share one count: one reader is enough for most
  };
  const std::string entries =
      ": more than 2000000 key bytes, events, checks, calendar times and data files, the most a script holds";
  // The last case has nothing but empty lines and a comment, so lines that add no entry still
  // count toward the cap on lines.
  const Case cases[] = {
      {"one key byte over the cap", manyBytes + "2 bytes 1c\n", "line 2001" + entries, true},
      {"one event over the cap", manyBytes + "2 up 1\n", "line 2001" + entries, false},
      {"one check over the cap", manyBytes + "5 check 13h 0 0\n", "line 2001" + entries, false},
      {"one calendar time over the cap", manyBytes + "5 calendar 0\n", "line 2001" + entries, false},
      {"one data file over the cap", manyBytes + "data maps.001 1 0\n", "line 2001" + entries, false},
      {"one line over the cap", std::string(keyScriptMostLines, '\n') + "# a comment\n",
       "line 4000001: more than 4000000 lines, the most a script has", true},
  };
  for (const Case& c : cases) {
    BothReads read;
    if (c.bothReaders) {
      read = readBoth(c.text);
    } else {
      read.parsed = parseKeyScript(c.text, read.script, read.error);
    }
    EXPECT_FALSE(read.parsed) << c.what;
    // The whole message is compared, including the line number, so a reader that refused one line
    // early or late would fail.
    EXPECT_EQ(read.error, c.error) << c.what;
  }
}

}  // namespace
}  // namespace velmora
