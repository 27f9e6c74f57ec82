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
  std::vector<char*> argv = {const_cast<char*>("program")};
  for (auto& word : words) argv.push_back(word.data());
  Arguments arguments(program, static_cast<int>(argv.size()), argv.data());
  Given given;
  std::string fault, seen;
  for (Next next; (next = arguments.next(given, fault)) != Next::end;) {
    if (next == Next::refused) return seen + "refused: " + fault;
    seen += given.option->name;
    // Appended piece by piece: GCC 12 warns of a false overlap in "#" + string.
    if (given.hasValue) seen.append("=").append(given.value);
    if (given.option->takes == Takes::count || given.option->takes == Takes::refreshAndPath)
      seen.append("#").append(std::to_string(given.number));
    seen += " ";
  }
  return seen;
}

struct Line {
  const char* name;
  Program program;
  std::vector<std::string> words;
  const char* parsed;
};

void PrintTo(const Line& line, std::ostream* out) { *out << line.name; }

class Parser : public ::testing::TestWithParam<Line> {};

TEST_P(Parser, ReadsEachOptionAsItsProgramTakesIt) {
  EXPECT_EQ(parsed(GetParam().program, GetParam().words), GetParam().parsed);
}

constexpr Program window = Program::window, runner = Program::headless;

INSTANTIATE_TEST_SUITE_P(
    BothPrograms, Parser,
    ::testing::Values(
        Line{"Nothing", runner, {}, ""},
        Line{"SharedOptions",
             window,
             {"--data", "d", "--map", "maps.003", "--at", "1,2"},
             "--data=d --map=maps.003 --at=1,2 "},
        Line{"ShortHelp", runner, {"-h"}, "--help "},
        // A value is whatever follows, even what looks like an option.
        Line{"ValueLikeAnOption", runner, {"--data", "--map"}, "--data=--map "},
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

TEST(Table, NamesEachOptionOnceWithAHelpTextAndWhatItsValueIs) {
  for (const Option& option : options) {
    SCOPED_TRACE(option.name);
    EXPECT_NE(option.programs & forBoth, 0);
    EXPECT_NE(std::string(option.help), "");
    EXPECT_EQ(option.value == nullptr, option.takes == Takes::nothing);
    const bool counted = option.takes == Takes::count || option.takes == Takes::refreshAndPath;
    EXPECT_EQ(option.countIs != nullptr, counted);
    if (counted) {
      EXPECT_LT(option.first, option.last);
    }
    if (std::string(option.help).find("%r") != std::string::npos) {
      EXPECT_TRUE(counted);
    }
    int found = 0;
    for (const Option& other : options) found += std::string(other.name) == option.name;
    EXPECT_EQ(found, 1);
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
      const std::size_t termEnd = line.find("  ", 2);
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
      EXPECT_EQ(line.textAt, line.term.size() + 4 <= column ? column : line.term.size() + 4) << line.name;
    }
    EXPECT_EQ(listed, offered);
    for (const ExitStatus& status : page.statuses)
      EXPECT_NE(help.find(std::to_string(status.status) + " " + status.help), std::string::npos);
  }
}

// The window's help as players and scripts have always read it.
TEST(Help, TheWindowsTextIsAsItWas) {
  EXPECT_EQ(helpText(window),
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
            "Sessions are recorded into $XDG_STATE_HOME/velmora/sessions (else\n"
            "~/.local/state/velmora/sessions), the last 5 kept; velmora-headless --keys FILE\n"
            "replays one.\n"
            "status: 0 normal end, 1 the game's fatal exit or no window, 2 refused options,\n"
            "4 a resumed session no longer plays as it was recorded\n");
}

TEST(Help, TheRunnersRangesAreTheOnesItChecks) {
  const std::string help = helpText(runner);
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
