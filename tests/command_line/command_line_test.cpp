// The one parser both programs read their arguments with: each option as the
// program it belongs to takes it, one line for what it refuses, and the help
// both print listing exactly their own options.
#include "command_line/command_line.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace velmora::command_line {
namespace {

// What the parser made of a command line: "--name=value" for each option in
// order ("--name" when it took no value), or "refused: LINE" where it stopped.
std::string parsed(Program program, std::vector<std::string> words) {
  // Stands in for the program's own name, so the options start at index 1 as they do in a real
  // main. The cast is needed because argv holds char*; a write through this pointer would be
  // undefined behaviour.
  std::vector<char*> argv = {const_cast<char*>("program")};
  // The pointers lead into the strings of words, which is a copy owned by this function, so they
  // stay good until it returns as long as words is not changed after this loop. An empty string
  // still makes an argument of its own: {"--map", ""} gives a count of 3.
  for (auto& word : words) argv.push_back(word.data());
  Arguments arguments(program, static_cast<int>(argv.size()), argv.data());
  Given given;
  std::string fault, seen;
  // One call to next() reads one option. The same given and fault are handed in each round, so
  // what a round needs from them has to be read before the next call.
  for (Next next; (next = arguments.next(given, fault)) != Next::end;) {
    // What was accepted before the refusal is kept in front of it, so a row also shows how far the
    // parser got: --data d --map --no-record gives "--data=d refused: ...".
    if (next == Next::refused) return seen + "refused: " + fault;
    // The name comes from the option's table entry and not from the word typed, which is why -h
    // shows up as --help.
    seen += given.option->name;
    // Appended piece by piece: GCC 12 warns of a false overlap in "#" + string.
    if (given.hasValue) seen.append("=").append(given.value);
    // The number follows a '#', apart from the text, so both halves can be checked. --snap
    // 12=a=b.png splits at the first '=' only and gives "--snap=a=b.png#12"; --seed 0 gives
    // "--seed=0#0".
    if (given.option->takes == Takes::count || given.option->takes == Takes::refreshAndPath)
      seen.append("#").append(std::to_string(given.number));
    // Each accepted option ends in a space, the last one too, so an expected string without a
    // refusal must end in one unless it is empty.
    seen += " ";
  }
  return seen;
}

// One row of the table below. The name also becomes part of the test's name, so it must be unique
// among the rows and hold only letters, digits and underscores.
struct Line {
  const char* name;
  Program program;
  std::vector<std::string> words;
  const char* parsed;
};

// GoogleTest finds this through the argument's namespace, so it has to stay beside Line. Without
// it a failing row would be printed as the raw bytes of the struct.
void PrintTo(const Line& line, std::ostream* out) { *out << line.name; }

class Parser : public ::testing::TestWithParam<Line> {};

// Order, values, numbers and the refusal all sit in one string, so a single comparison also
// catches an option that is dropped, doubled or read out of turn.
TEST_P(Parser, ReadsEachOptionAsItsProgramTakesIt) {
  EXPECT_EQ(parsed(GetParam().program, GetParam().words), GetParam().parsed);
}

constexpr Program window = Program::window, runner = Program::headless;

// Each row runs as a test of its own, named by the lambda at the end. Some rows work in pairs:
// 1000000000 is taken as a refresh number and 1000000001 is refused, and an unknown word with
// another after it is "unknown option", while the same word at the very end is "unknown option or
// missing value", since the parser then can't tell which was meant.
INSTANTIATE_TEST_SUITE_P(
    BothPrograms, Parser,
    ::testing::Values(
        Line{"Nothing", runner, {}, ""},
        Line{"SharedOptions",
             window,
             {"--data", "d", "--map", "maps.003", "--at", "1,2"},
             "--data=d --map=maps.003 --at=1,2 "},
        Line{"ShortHelp", runner, {"-h"}, "--help "},
        // A value that is the next option is a value left out.
        Line{"ValueThatIsAnOption",
             runner,
             {"--data", "--map"},
             "refused: --data needs a value, not the option --map"},
        Line{"MapBeforeAFlag",
             window,
             {"--data", "d", "--map", "--no-record"},
             "--data=d refused: --map needs a value, not the option --no-record"},
        Line{"ValueThatIsAShortOption",
             runner,
             {"--trace", "-h"},
             "refused: --trace needs a value, not the option -h"},
        Line{"CountThatIsAnOption",
             runner,
             {"--seed", "--trace"},
             "refused: --seed needs a value, not the option --trace"},
        // Another program's option, or none: still no value a caller meant.
        Line{"ValueLikeAnOption",
             window,
             {"--record", "--keys"},
             "refused: --record needs a value, not '--keys'; a file of that name is given as './--keys'"},
        Line{"DashedFileByItsPath", runner, {"--trace", "./--keys"}, "--trace=./--keys "},
        Line{"SingleDashValue", runner, {"--trace", "-t.csv"}, "--trace=-t.csv "},
        Line{"EmptyMap", window, {"--map", ""}, "refused: --map needs a value, not an empty word"},
        Line{"EmptyResume",
             window,
             {"--resume", ""},
             "refused: --resume takes FILE or nothing, not an empty word"},
        Line{"ResumeBeforeAShortOption", window, {"--resume", "-h"}, "--resume --help "},
        // Only what is meant to repeat does; a flag again says the same again.
        Line{"MapTwice",
             window,
             {"--map", "maps.001", "--map", "maps.002"},
             "--map=maps.001 refused: --map is given twice"},
        Line{"ResumeTwice",
             window,
             {"--resume", "--resume", "a"},
             "--resume refused: --resume is given twice"},
        Line{"KeysTwice", runner, {"--keys", "a", "--keys", "b"}, "--keys=a --keys=b "},
        Line{"SnapTwice",
             runner,
             {"--snap", "1=a.png", "--snap", "1=b.png"},
             "--snap=a.png#1 --snap=b.png#1 "},
        Line{"FlagTwice", window, {"--no-record", "--no-record"}, "--no-record --no-record "},
        Line{"Counts",
             runner,
             {"--seed", "0", "--gif-step", "1000000000"},
             "--seed=0#0 --gif-step=1000000000#1000000000 "},
        Line{"Snap", runner, {"--snap", "12=a=b.png"}, "--snap=a=b.png#12 "},
        Line{"ResumeAFile", window, {"--resume", "s.keys", "--no-record"}, "--resume=s.keys --no-record "},
        Line{"ResumeBeforeAnOption", window, {"--resume", "--no-record"}, "--resume --no-record "},
        Line{"ResumeLast", window, {"--no-record", "--resume"}, "--no-record --resume "},
        // Stops at the first refusal, after what came before it.
        Line{"Unknown",
             window,
             {"--no-record", "--fast", "x"},
             "--no-record refused: unknown option: --fast (velmora --help lists the options)"},
        // An echoed word is one line, escaped.
        Line{"UnknownWithANewline",
             runner,
             {"--fa\nst", "x"},
             "refused: unknown option: '--fa\\nst' (velmora-headless --help lists the options)"},
        Line{"CountNotUtf8",
             runner,
             {"--seed", "1\xff"},
             "refused: --seed takes a whole number from 0 to 4294967295, not '1\\xFF'"},
        Line{"UnknownLast",
             runner,
             {"--fast"},
             "refused: unknown option or missing value: --fast (velmora-headless --help lists the options)"},
        Line{"NoValue",
             runner,
             {"--trace"},
             "refused: unknown option or missing value: --trace (velmora-headless --help lists the options)"},
        Line{"TheRunnersOptionInTheWindow",
             window,
             {"--keys", "k"},
             "refused: unknown option: --keys (velmora --help lists the options)"},
        Line{"TheWindowsOptionInTheRunner",
             runner,
             {"--no-record", "x"},
             "refused: unknown option: --no-record (velmora-headless --help lists the options)"},
        Line{"CountPastItsEnd",
             runner,
             {"--gif-from", "1000000001"},
             "refused: --gif-from takes a refresh number from 0 to 1000000000, not '1000000001'"},
        Line{"CountWithMore",
             runner,
             {"--seed", "12x"},
             "refused: --seed takes a whole number from 0 to 4294967295, not '12x'"},
        Line{"EmptyCount",
             runner,
             {"--memory", ""},
             "refused: --memory takes a number of bytes from 0 to 9223372036854775807, not ''"},
        Line{"SnapWithoutAPath",
             runner,
             {"--snap", "12="},
             "refused: --snap takes N=FILE.png with N from 0 to 1000000000, not '12='"},
        Line{"SnapWithoutANumber",
             runner,
             {"--snap", "=a.png"},
             "refused: --snap takes N=FILE.png with N from 0 to 1000000000, not '=a.png'"},
        Line{"SnapWithoutEquals",
             runner,
             {"--snap", "a.png"},
             "refused: --snap takes N=FILE.png with N from 0 to 1000000000, not 'a.png'"}),
    [](const auto& info) { return std::string(info.param.name); });

// A word each option takes, for the checks that go through the whole table.
std::string aValueOf(const Option& option) {
  // The lowest number the option allows, not a fixed 0: --max-refreshes starts at 1, so a 0 would
  // be refused for its range before the repeat was ever reached.
  if (option.takes == Takes::count) return std::to_string(option.first);
  if (option.takes == Takes::refreshAndPath) return std::to_string(option.first) + "=a.png";
  return "a";
}

TEST(EveryOption, RefusesAnEmptyValue) {
  for (const Page& page : pages)
    for (const Option& option : options) {
      // An option without a value is left out because the empty word after it would be a separate
      // argument and not its value. One whose value may be omitted, such as --resume, stays in: an
      // empty word is refused there too.
      if (!offers(option, page.program) || option.takes == Takes::nothing) continue;
      SCOPED_TRACE(std::string(page.name) + " " + option.name);
      const std::string result = parsed(page.program, {option.name, ""});
      // rfind from position 0 is a test for a prefix. Only the start is compared, as the rest
      // differs by option ("needs a value", "takes FILE or nothing"), and the space after the name
      // keeps a longer name from matching.
      EXPECT_EQ(result.rfind(std::string("refused: ") + option.name + " ", 0), 0u) << result;
    }
}

TEST(EveryOption, GivenTwiceIsRefusedUnlessItRepeatsOrTakesNoValue) {
  for (const Page& page : pages)
    for (const Option& option : options) {
      if (!offers(option, page.program)) continue;
      SCOPED_TRACE(std::string(page.name) + " " + option.name);
      std::vector<std::string> twice = {option.name, option.name};
      // With values, the first use has to be a valid one, or its refusal would hide the one for
      // the repeat. For --map the words are --map a --map a, and the result is "--map=a refused:
      // --map is given twice", hence the check of the ending alone.
      if (option.takes != Takes::nothing)
        twice = {option.name, aValueOf(option), option.name, aValueOf(option)};
      const std::string result = parsed(page.program, twice);
      if (option.repeats || option.takes == Takes::nothing)
        EXPECT_EQ(result.find("refused"), std::string::npos) << result;
      else
        EXPECT_TRUE(result.ends_with(std::string("refused: ") + option.name + " is given twice")) << result;
    }
}

// Whatever was typed, a refusal stays one short line.
TEST(Refusals, ShowAHugeOrBrokenWordCutOnOneLine) {
  // A word of 1048576 letters, and one with a line break, a carriage return, a terminal escape
  // sequence, a byte that UTF-8 never uses and a lead byte whose second half is missing.
  const std::string huge(1 << 20, 'a'), broken = "a\nb\r\x1b[2J\xff\xc3";
  // The bad word is put wherever a refusal may echo it: as an unknown option with a word after it
  // or at the end, as a count, as a --snap value and as a value that looks like an option.
  const std::vector<std::vector<std::string>> lines = {{huge, "x"},
                                                       {broken, "x"},
                                                       {huge},
                                                       {"--seed", huge},
                                                       {"--seed", broken},
                                                       {"--snap", huge},
                                                       {"--trace", "--" + huge},
                                                       {"--trace", "--" + broken}};
  for (const auto& words : lines) {
    const std::string result = parsed(runner, words);
    EXPECT_EQ(result.rfind("refused: ", 0), 0u) << result;
    // size() counts bytes, with "refused: " and the escapes included, so \xFF written out costs
    // four of the 200.
    EXPECT_LT(result.size(), 200u) << result;
    // None of the raw bytes may come through; they have to appear as escapes, as a newline does in
    // the row UnknownWithANewline.
    EXPECT_EQ(result.find_first_of("\n\r\x1b\xff\xc3"), std::string::npos) << result;
  }
}

TEST(Table, NamesEachOptionOnceWithAHelpTextAndWhatItsValueIs) {
  for (const Option& option : options) {
    SCOPED_TRACE(option.name);
    // programs is a set of bits. An option with none of them set would be offered by no program
    // and so skipped by the checks that go page by page.
    EXPECT_NE(option.programs & forBoth, 0);
    EXPECT_NE(std::string(option.help), "");
    // Comparing the two truths checks both directions: a flag has no value name, and whatever
    // takes a value, even an optional one, has one.
    EXPECT_EQ(option.value == nullptr, option.takes == Takes::nothing);
    const bool counted = option.takes == Takes::count || option.takes == Takes::refreshAndPath;
    EXPECT_EQ(option.countIs != nullptr, counted);
    if (counted) {
      EXPECT_LT(option.first, option.last);
    }
    // %r is where the help shows the option's range, such as 0..4294967295, so it makes sense only
    // in an option that has a first and a last number.
    if (std::string(option.help).find("%r") != std::string::npos) {
      EXPECT_TRUE(counted);
    }
    // What repeats says so where it is described.
    const std::string described = std::string(option.help) + (option.more ? option.more : "");
    // The words are looked for anywhere in both texts, so an option that may be given only once
    // must not use "repeatable" or "twice" in its description, whatever the sense.
    EXPECT_EQ(option.repeats, described.find("repeatable") != std::string::npos ||
                                  described.find("twice") != std::string::npos);
    // The entry counts itself, so 1 means that no other has its name.
    int found = 0;
    for (const Option& other : options) found += std::string(other.name) == option.name;
    EXPECT_EQ(found, 1);
    // The addresses are compared, not the contents: the lookup must return this very entry, so two
    // entries sharing an id would fail for one of them.
    EXPECT_EQ(findOption(option.id), &option);
  }
}

// The options' lines of a help text: each option's name, its name and value,
// and where its text starts.
struct HelpLine {
  std::string name, term;
  std::size_t textAt;
};

std::vector<HelpLine> optionLines(const std::string& help) {
  std::vector<HelpLine> lines;
  std::istringstream in(help);
  for (std::string line; std::getline(in, line);)
    if (line.rfind("  -", 0) == 0) {
      // A term may hold single spaces, as "--data DIR" does, so it ends at the first double space;
      // starting at 2 skips the indent.
      const std::size_t termEnd = line.find("  ", 2);
      // For "  --data DIR" with its text at column 20, the name is the 6 characters from 2, the
      // term the 10 from 2, and textAt is 20.
      lines.push_back({line.substr(2, line.find(' ', 2) - 2), line.substr(2, termEnd - 2),
                       line.find_first_not_of(' ', termEnd)});
    }
  return lines;
}

TEST(Help, ListsExactlyTheProgramsOwnOptionsInAColumn) {
  for (const Page& page : pages) {
    SCOPED_TRACE(page.name);
    const std::string help = helpText(page.program);
    EXPECT_EQ(help.rfind(std::string("usage: ") + page.name + " [options]\n", 0), 0u);
    std::vector<std::string> offered;
    for (const Option& option : options)
      if (offers(option, page.program)) offered.push_back(option.name);
    std::vector<std::string> listed;
    for (const HelpLine& line : optionLines(help)) {
      listed.push_back(line.name);
      // Only a name longer than the column pushes its text further.
      const std::size_t column = page.helpColumn;
      // The 4 is the indent of two and a gap of at least two. With the window's column of 20, a
      // term of 16 characters still fits exactly, and one of 17 puts its text at 21.
      EXPECT_EQ(line.textAt, line.term.size() + 4 <= column ? column : line.term.size() + 4) << line.name;
    }
    // The order counts as well: the help follows the table.
    EXPECT_EQ(listed, offered);
    for (const ExitStatus& status : page.statuses)
      EXPECT_NE(help.find(std::to_string(status.status) + " " + status.help), std::string::npos);
  }
}

// The window's help as players and scripts have always read it.
TEST(Help, TheWindowsTextIsAsItWas) {
  // Compared byte for byte, padding and line breaks included, so a window option that is added,
  // reworded or moved in the table has to be changed here too.
  EXPECT_EQ(
      helpText(window),
      "usage: velmora [options]\n"
      "  --data DIR        the game's data folder (default: the current folder)\n"
      "  --map NAME        start on map file NAME instead of the title (e.g. maps.003)\n"
      "  --at COLUMN,ROW   the hero's cell there (default: where an exit leads in)\n"
      "  --record FILE     write this session's recording to FILE\n"
      "  --no-record       keep no recording of this session\n"
      "  --resume [FILE]   replay a recording unseen and play on where it ended\n"
      "                    (no FILE: the last session)\n"
      "  --help            this text\n"
      "  --version         the game's version\n"
      "keys:\n"
      "  Arrow keys        walk; hold Left Shift to walk faster\n"
      "  Space             talk, read, open chests, pick things up; a text box's next\n"
      "                    page; in the title sequence, cuts short the fire, the\n"
      "                    credits and the story\n"
      "  Left Shift        types text faster\n"
      "  Tab               the party menu\n"
      "  Esc               leaves menus; on the map, ends the game\n"
      "  Enter             starts the game, on the title screen only\n"
      "  Alt+Enter         fullscreen on and off\n"
      "  F12               a screenshot: the 320 x 200 frame and the window's picture\n"
      "  F11               starts and stops an animated GIF of the game\n"
      "  Game controller   d-pad or left stick: arrows; A: Space; B: Esc; Start: Enter;\n"
      "                    Back: Tab; X or a shoulder button: Left Shift\n"
      "Sessions are recorded into $XDG_STATE_HOME/velmora/sessions (else\n"
      "~/.local/state/velmora/sessions, and %LOCALAPPDATA%\\Velmora\\sessions on\n"
      "Windows): the 5 played last are kept, and any longer one; velmora --resume\n"
      "goes on from the newest, velmora-headless --keys FILE replays one.\n"
      "status: 0 normal end, 1 the game's fatal exit or no window, 2 refused options,\n"
      "3 the --record file not written whole, 4 a resumed session no longer plays as it was recorded\n");
}

// The help's keys are written out by hand; the manual's KEYS come from the
// table. A key in one must be in the other, in the help's key column.
TEST(Help, TheWindowsHelpListsEveryKeyOfItsManual) {
  const std::string help = helpText(window);
  const std::size_t keysAt = help.find("\nkeys:\n");
  ASSERT_NE(keysAt, std::string::npos);
  std::vector<std::string> listed;
  // 7 is the length of "\nkeys:\n", so reading starts at the first key.
  std::istringstream in(help.substr(keysAt + 7));
  // The first line without the indent ends the keys. A line with a third space carries on the text
  // above it and names no key.
  for (std::string line; std::getline(in, line) && line.rfind("  ", 0) == 0;)
    if (line[2] != ' ') listed.push_back(line.substr(2, line.find("  ", 2) - 2));
  std::vector<std::string> manual;
  for (const Entry& key : pageOf(window).keys) manual.push_back(key.term);
  EXPECT_EQ(listed, manual);
}

TEST(Help, TheRunnersRangesAreTheOnesItChecks) {
  const std::string help = helpText(runner);
  // The same bounds as in the refusals of --seed above, so the help and the check can't drift
  // apart unnoticed.
  EXPECT_NE(help.find("--seed N              the calendar time in seconds the game reads, 0..4294967295"),
            std::string::npos);
  EXPECT_NE(help.find("stop after N refreshes with status 124, 1..1000000000"), std::string::npos);
  EXPECT_EQ(help.find("%r"), std::string::npos);
  EXPECT_NE(help.find("\nstatus: 0 normal end, 1 the game's fatal exit, 2 refused options, 3 an output not "
                      "written,\n4 a recording's replay diverged from it, 124 stopped by --max-refreshes\n"),
            std::string::npos);
}

}  // namespace
}  // namespace velmora::command_line
