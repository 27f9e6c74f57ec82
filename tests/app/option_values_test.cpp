// Option values the runner's arithmetic could not carry are refused with one
// line and status 2 before anything runs; the largest accepted values run.
// Key scripts whose text hides a fault are refused with the byte's place. The
// help and the version answer before anything runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/version.h"
#include "support/run_program.h"

namespace velmora {
namespace {

using testing::runHeadless;
using testing::TemporaryFolder;

// One command line the runner must refuse. The message is kept without the program's name in front
// and the newline behind, because the test adds both.
struct Refused {
  // Becomes the suffix of the test's name, so it must be unique in the suite and hold only
  // letters, digits and underscores, as googletest requires.
  const char* name;
  std::vector<std::string> arguments;
  const char* message;
};

// googletest finds this by argument-dependent lookup and prints the command line when a case
// fails, so it has to stay in the same namespace as the struct.
void PrintTo(const Refused& refused, std::ostream* out) {
  for (const auto& argument : refused.arguments) *out << argument << ' ';
}

class OutOfRange : public ::testing::TestWithParam<Refused> {};

TEST_P(OutOfRange, IsRefusedWithOneLine) {
  TemporaryFolder folder;
  testing::writeSmallWorld(folder);
  const auto run = runHeadless(folder.path(), GetParam().arguments);
  EXPECT_EQ(run.status, 2);
  // The whole of standard error is compared, so a second line or a changed limit in the wording
  // fails too.
  EXPECT_EQ(run.err, std::string("velmora-headless: ") + GetParam().message + "\n");
  // The game's start-up lines go to standard output, so an empty one shows that the refusal came
  // before them.
  EXPECT_EQ(run.out, "");
}

// The values sit just past a limit or past a width of integer. 4294967296 is 2^32, one more than
// the largest seed; 9223372036854775808 is 2^63, one more than the largest --memory;
// 18446744073709551616 is 2^64, which would wrap to 0 in an unsigned 64-bit number. Each message
// repeats the argument as typed, which shows that the text and not a wrapped number is reported.
INSTANTIATE_TEST_SUITE_P(
    Options, OutOfRange,
    ::testing::Values(
        Refused{"SeedPastSixtyFourBits",
                {"--seed", "99999999999999999999"},
                "--seed takes a whole number from 0 to 4294967295, not "
                "'99999999999999999999'"},
        Refused{
            "SeedNegative", {"--seed", "-1"}, "--seed takes a whole number from 0 to 4294967295, not '-1'"},
        // Added to the seconds that pass, it would overflow the calendar.
        Refused{"SeedLargestSigned",
                {"--seed", "9223372036854775807"},
                "--seed takes a whole number from 0 to 4294967295, not '9223372036854775807'"},
        Refused{"SeedPastThirtyTwoBits",
                {"--seed", "4294967296"},
                "--seed takes a whole number from 0 to 4294967295, not '4294967296'"},
        Refused{"MaxRefreshesZero",
                {"--max-refreshes", "0"},
                "--max-refreshes takes a whole number from 1 to 1000000000, not '0'"},
        Refused{"MaxRefreshesLargestSigned",
                {"--max-refreshes", "9223372036854775807"},
                "--max-refreshes takes a whole number from 1 to 1000000000, not '9223372036854775807'"},
        Refused{"MaxRefreshesPastTheMost",
                {"--max-refreshes", "1000000001"},
                "--max-refreshes takes a whole number from 1 to 1000000000, not '1000000001'"},
        Refused{"SnapPastSixtyFourBits",
                {"--snap", "99999999999999999999=x.png"},
                "--snap takes N=FILE.png with N from 0 to 1000000000, not '99999999999999999999=x.png'"},
        Refused{"SnapPastTheMost",
                {"--snap", "1000000001=x.png"},
                "--snap takes N=FILE.png with N from 0 to 1000000000, not '1000000001=x.png'"},
        Refused{"GifStepZero",
                {"--gif-step", "0"},
                "--gif-step takes a whole number from 1 to 1000000000, not '0'"},
        Refused{"GifStepPastSixtyFourBits",
                {"--gif-step", "18446744073709551616"},
                "--gif-step takes a whole number from 1 to 1000000000, not '18446744073709551616'"},
        Refused{"GifFromPastTheMost",
                {"--gif-from", "1000000001"},
                "--gif-from takes a refresh number from 0 to 1000000000, not '1000000001'"},
        Refused{"MemoryPastLargestSigned",
                {"--memory", "9223372036854775808"},
                "--memory takes a number of bytes from 0 to 9223372036854775807, not '9223372036854775808'"},
        Refused{"MemoryNegative",
                {"--memory", "-1"},
                "--memory takes a number of bytes from 0 to 9223372036854775807, not '-1'"}),
    [](const auto& info) { return std::string(info.param.name); });

// The largest value of each still runs as it says.
TEST(InRange, TheLargestValuesRun) {
  TemporaryFolder folder;
  testing::writeSmallWorld(folder);
  // Ends each run by itself early on. Without it the run accepted with a limit of 1000000000
  // refreshes would have nothing to stop it sooner.
  folder.write("close.keys", "40 close\n");
  const std::vector<std::vector<std::string>> runs = {
      {"--seed", "4294967295"},
      {"--max-refreshes", "1000000000"},
      {"--memory", "9223372036854775807"},
      {"--gif-step", "1000000000", "--gif-from", "1000000000", "--gif", "run.gif"},
  };
  // Taken by value, since the list is const and each run appends its own --keys.
  for (auto arguments : runs) {
    SCOPED_TRACE(arguments[0]);
    arguments.insert(arguments.end(), {"--keys", "close.keys"});
    const auto run = runHeadless(folder.path(), arguments);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
  }
}

// What the runner answers before anything runs: its help and its version on
// standard output with status 0, an option it does not know refused.
TEST(CommandLine, HelpVersionAndUnknownOptionsAnswerBeforeTheGame) {
  // No world is written here, unlike in the other tests: these answers must not depend on any data
  // file.
  TemporaryFolder folder;
  struct Case {
    std::vector<std::string> arguments;
    int status;
    std::string out, err;  // out: what it starts with
  };
  // "-h" followed by "--fast" still gives the help, so an unknown option after it is not refused.
  // "--trace" stands last with no value, and its message therefore allows for both faults, while
  // "--fast x" is called unknown outright.
  const Case cases[] = {
      {{"--version"}, 0, std::string("velmora-headless ") + versionString + "\n", ""},
      {{"--help"}, 0, "usage: velmora-headless [options]\n  --data DIR ", ""},
      {{"-h", "--fast"}, 0, "usage: velmora-headless [options]\n", ""},
      {{"--fast", "x"},
       2,
       "",
       "velmora-headless: unknown option: --fast (velmora-headless --help lists the options)\n"},
      {{"--seed", "3", "--trace"},
       2,
       "",
       "velmora-headless: unknown option or missing value: --trace (velmora-headless --help lists the "
       "options)\n"},
      // The window's options are the window's.
      {{"--record", "s.keys"},
       2,
       "",
       "velmora-headless: unknown option: --record (velmora-headless --help lists the options)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments[0]);
    const auto run = runHeadless(folder.path(), c.arguments);
    EXPECT_EQ(run.status, c.status);
    // rfind from position 0 can match only at the start, so 0 means that the output begins with
    // the expected text. An empty expectation matches anything, which is why refusals get a check
    // of their own below.
    EXPECT_EQ(run.out.rfind(c.out, 0), 0u) << run.out;
    if (c.status != 0) {
      EXPECT_EQ(run.out, "") << "a refusal says nothing on standard output";
    }
    EXPECT_EQ(run.err, c.err);
  }
}

struct HiddenFault {
  const char* name;
  // A std::string and not a const char*, which would be cut at the first NUL, the very byte some
  // cases are about.
  std::string script;
  const char* message;
};

// Prints the name alone, as the script holds control bytes that would garble a failure message.
void PrintTo(const HiddenFault& fault, std::ostream* out) { *out << fault.name; }

// The cases are registered as Runner/KeyScriptText, so the plain TEST of the same name further
// down does not clash with this fixture.
class KeyScriptText : public ::testing::TestWithParam<HiddenFault> {};

TEST_P(KeyScriptText, NamesTheByteAndItsPlace) {
  TemporaryFolder folder;
  testing::writeSmallWorld(folder);
  folder.write("keys.txt", GetParam().script);
  const auto run = runHeadless(folder.path(), {"--keys", "keys.txt"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, std::string("velmora-headless: keys.txt: ") + GetParam().message + "\n");
  EXPECT_EQ(run.out, "");
}

using namespace std::string_literals;

// Columns count from 1: in "3 d\0wn" the digit, the space and the d take 1 to 3, so the NUL is at
// 4. The s suffix keeps the bytes after a NUL; the Escape case has none and does without. The NUL
// after "# " shows that comments are checked as well.
INSTANTIATE_TEST_SUITE_P(Runner, KeyScriptText,
                         ::testing::Values(HiddenFault{"Nul", "1 down Space\n2 up Space\n3 d\0wn Space\n"s,
                                                       "line 3: a NUL byte (0x00) at column 4"},
                                           HiddenFault{"NulInAComment", "1 down Space # \0\n"s,
                                                       "line 1: a NUL byte (0x00) at column 16"},
                                           HiddenFault{"Escape", "1 down Space\n\x1b[A\n",
                                                       "line 2: a control byte (0x1B) at column 1"}),
                         [](const auto& info) { return std::string(info.param.name); });

// An editor's byte order mark at the start is no part of the script.
TEST(KeyScriptText, AByteOrderMarkAtTheStartIsSkipped) {
  TemporaryFolder folder;
  testing::writeSmallWorld(folder);
  // The literal is split because a hex escape takes every hex digit that follows: "\xBF40" would
  // be read as one escape, too large for a char.
  folder.write("keys.txt",
               "\xEF\xBB\xBF"
               "40 close\n");
  // The limit only bounds a run whose close was not understood; such a run would not end with
  // status 0.
  const auto run = runHeadless(folder.path(), {"--keys", "keys.txt", "--max-refreshes", "1000"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("-= Velmora Exited With no Errors =-"), std::string::npos);
}

}  // namespace
}  // namespace velmora
