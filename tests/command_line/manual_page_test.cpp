// The manual pages written from the option table: every option of the
// program and no other in OPTIONS and the synopsis, the statuses, and text
// that troff prints as written.
#include "command_line/manual_page.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "command_line/command_line.h"

namespace velmora::command_line {
namespace {

// The lines of one section, from its .SH to the next.
std::vector<std::string> sectionLines(const std::string& page, const std::string& name) {
  // A section that is missing gives an empty list, just as one without lines does; the checks that
  // the runner's page has no KEYS or FILES rest on this.
  std::vector<std::string> lines;
  std::istringstream in(page);
  bool inside = false;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind(".SH ", 0) == 0) {
      // Set anew at each heading, so the next one closes the section. The whole line is compared,
      // and a name that merely begins another does not match.
      inside = line == ".SH " + name;
      continue;
    }
    if (inside) lines.push_back(line);
  }
  return lines;
}

bool hasLineStarting(const std::vector<std::string>& lines, const std::string& start) {
  for (const auto& line : lines)
    if (line.rfind(start, 0) == 0) return true;
  return false;
}

TEST(ManualPage, NamesEveryOptionOfItsProgramAndNoOther) {
  for (const Page& page : pages) {
    SCOPED_TRACE(page.name);
    // A version and month made up for the test, so the heading can only hold them if they were
    // passed through.
    const std::string text = manualPage(page.program, "9.9z", "May 2031");
    EXPECT_EQ(
        text.rfind(".TH " + std::string(page.program == Program::window ? "VELMORA" : "VELMORA-HEADLESS") +
                       " 6 \"May 2031\" \"Velmora 9.9z\" \"Games\"\n",
                   0),
        0u);
    const auto listed = sectionLines(text, "OPTIONS");
    const auto synopsis = sectionLines(text, "SYNOPSIS");
    for (const Option& option : options) {
      SCOPED_TRACE(option.name);
      // The page holds names in their escaped form, with \- for each hyphen, so a search for the
      // plain name would find nothing.
      const std::string name = troffText(option.name);
      bool inList = false;
      // A space before the name and a space or the line's end after it keep an option from being
      // found inside a longer one.
      for (const auto& line : listed)  // the terms, not the texts that mention an option
        inList = inList || (line.rfind(".B", 0) == 0 &&
                            (line.find(" " + name + " ") != std::string::npos || line.ends_with(" " + name)));
      EXPECT_EQ(inList, offers(option, page.program));
      if (option.id == OptionId::help || option.id == OptionId::version) continue;
      EXPECT_EQ(hasLineStarting(synopsis, ".RB [ " + name), offers(option, page.program));
      // Its help text follows it, and what the page adds.
      if (offers(option, page.program)) {
        // Both parts are escaped as one text, because troffText treats a dot or quote at the start
        // of its input differently from one in the middle.
        EXPECT_NE(text.find(troffText(helpOf(option, true) + (option.more ? option.more : ""))),
                  std::string::npos);
      }
    }
    const auto statuses = sectionLines(text, "EXIT STATUS");
    for (const ExitStatus& status : page.statuses)
      EXPECT_TRUE(hasLineStarting(statuses, ".B " + std::to_string(status.status)));
    EXPECT_EQ(sectionLines(text, "SEE ALSO"),
              std::vector<std::string>{".BR " + troffText(page.seeAlso) + " (6)"});
  }
}

TEST(ManualPage, KeysFilesAndEnvironmentAreTheWindowsOwn) {
  const std::string window = manualPage(Program::window, "1", "May 2031");
  const std::string runner = manualPage(Program::headless, "1", "May 2031");
  // Each entry takes exactly three lines of its section, so a text that broke over several lines
  // would upset the count.
  EXPECT_EQ(sectionLines(window, "KEYS").size(), 3 * pageOf(Program::window).keys.size());
  EXPECT_EQ(sectionLines(window, "ENVIRONMENT").size(), 3 * pageOf(Program::window).environment.size());
  EXPECT_TRUE(sectionLines(runner, "KEYS").empty());
  EXPECT_TRUE(sectionLines(runner, "FILES").empty());
}

struct Troff {
  const char* plain;
  const char* troff;
};

void PrintTo(const Troff& text, std::ostream* out) { *out << text.plain; }

class TroffText : public ::testing::TestWithParam<Troff> {};

TEST_P(TroffText, PrintsAsWritten) { EXPECT_EQ(troffText(GetParam().plain), GetParam().troff); }

// In troff, \% keeps a word from being hyphenated, \- prints a minus that can be copied as typed,
// \e prints a backslash, and \& stops a leading dot or quote from being read as a request. An
// ordinary word such as "tile-based" keeps its plain hyphen, and only the two programs' own pages
// are set in bold: foo(6) stays as it is. Each backslash is doubled here for C++.
INSTANTIATE_TEST_SUITE_P(
    Words, TroffText,
    ::testing::Values(Troff{"a tile-based game", "a tile-based game"},
                      Troff{"stop with --max-refreshes.", "stop with \\%\\-\\-max\\-refreshes."},
                      Troff{"(-h or --help)", "\\%(\\-h or \\%\\-\\-help)"},
                      Troff{"run velmora-headless alone", "run \\%velmora\\-headless alone"},
                      Troff{"see velmora-headless(6), and", "see \\%\\fBvelmora\\-headless\\fR(6), and"},
                      Troff{"see velmora(6).", "see \\%\\fBvelmora\\fR(6)."},
                      Troff{"not a page foo(6)", "not a page foo(6)"},
                      Troff{"in ~/.local/state", "in \\%~/.local/state"},
                      Troff{"a \\ backslash", "a \\e backslash"}, Troff{".dot first", "\\&.dot first"},
                      Troff{"'quote first", "\\&'quote first"}, Troff{"two\nlines", "two lines"}));

}  // namespace
}  // namespace velmora::command_line
