// Start-up, shut-down and the fatal exits, as the console and the display show
// them to someone who runs the program.
#include <gtest/gtest.h>

#include <sstream>

#include "support/run_program.h"

namespace velmora {
namespace {

using testing::readWholeFile;
using testing::runHeadless;
using testing::TemporaryFolder;

const std::string startupLines =
    "About to Init VSCREEN!\n"
    "Allocated 1 Virtual Screen\n"
    "Reset that Virtual Screen\n"
    "Allocated 2 Virtual Screen\n"
    "Reset that Virtual Screen\n"
    "Allocated Intro Screen\n"
    "Reset that Intro Screen\n"
    "Installed kb\n";

const std::string banner =
    "-= Velmora Exited With no Errors =-\n"
    "Copyright (C) 1997 Corvantis. All rights reserved.\n"
    "Velmora Version 0.40a\n\nComments: velmora@corvantis.com\nHomepage: http://www.corvantis.com/velmora/";

// The display mode column of every trace row, in order.
std::string modesOf(const std::string& trace) {
  std::istringstream rows(trace);
  std::string row, modes;
  std::getline(rows, row);  // header
  while (std::getline(rows, row)) {
    std::istringstream fields(row);
    std::string field;
    for (int i = 0; i < 4; ++i) std::getline(fields, field, ',');
    if (modes.empty() || modes.substr(modes.rfind(' ') + 1) != field)
      modes += (modes.empty() ? "" : " ") + field;
  }
  return modes;
}

TEST(Lifecycle, NormalRunPrintsStartupLinesThenTheBannerInTextMode) {
  TemporaryFolder folder;
  testing::writeSmallWorld(folder);
  folder.write("space.keys", testing::straightThroughKeys);
  const auto run = runHeadless(folder.path(), {"--keys", "space.keys", "--trace", "trace.csv"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, startupLines + banner);
  EXPECT_EQ(modesOf(readWholeFile(folder / "trace.csv")), "text 13h text");
}

struct FatalCase {
  const char* name;
  const char* memory;  // the game's allocation budget, or nullptr
  bool itemsPresent;
  bool introPresent;
  const char* keys;
  std::string console;
  const char* modes;
};

class FatalExit : public ::testing::TestWithParam<FatalCase> {};

TEST_P(FatalExit, PrintsItsMessageAndEndsWithStatus1) {
  const FatalCase& fatal = GetParam();
  TemporaryFolder folder;
  if (fatal.itemsPresent) testing::writeEmptyItemDatabase(folder);
  if (fatal.introPresent) testing::writeIntroTiles(folder);
  folder.write("keys", fatal.keys);
  std::vector<std::string> arguments = {"--keys", "keys", "--trace", "trace.csv"};
  if (fatal.memory) arguments.insert(arguments.end(), {"--memory", fatal.memory});
  const auto run = runHeadless(folder.path(), arguments);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, fatal.console);
  EXPECT_EQ(modesOf(readWholeFile(folder / "trace.csv")), fatal.modes);
}

INSTANTIATE_TEST_SUITE_P(
    Startup, FatalExit,
    ::testing::Values(
        FatalCase{"NoItemsFile", nullptr, false, true, "", startupLines + "Couldn't open file!\n\n",
                  "text 13h text"},
        // The fire and the credits run; the title screen needs its tiles.
        FatalCase{"NoIntroTiles", nullptr, true, false, "1 down Space\n",
                  startupLines + "Files are missing!!\n", "text 13h text"},
        // The title and the boxes run; the failure comes when exploration starts.
        FatalCase{"NoFirstMap", nullptr, true, true, "1 down Space\n1 down Enter\n",
                  startupLines + "Couldn't open file!\n\n", "text 13h text"},
        FatalCase{"NoMemoryForVscreen", "76799", true, true, "",
                  "About to Init VSCREEN!\nCouldn't Init VSCREEN!\n", "text"},
        FatalCase{"NoMemoryForVscreen2", "161279", true, true, "",
                  "About to Init VSCREEN!\nAllocated 1 Virtual Screen\nReset that Virtual Screen\n"
                  "Couldn't Init VSCREEN2!\n",
                  "text"},
        FatalCase{"NoMemoryForIntroScreen", "634879", true, true, "",
                  "About to Init VSCREEN!\nAllocated 1 Virtual Screen\nReset that Virtual Screen\n"
                  "Allocated 2 Virtual Screen\nReset that Virtual Screen\nCouldn't Init Intro Screen!\n",
                  "text"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Lifecycle, MissingItemsFileIsReadAfterTheHalfSecondPauseInMode13h) {
  TemporaryFolder folder;
  const auto run = runHeadless(folder.path(), {"--trace", "trace.csv"});
  std::istringstream rows(readWholeFile(folder / "trace.csv"));
  std::string row;
  int graphicsRows = 0;
  while (std::getline(rows, row))
    if (row.find(",13h,") != std::string::npos) ++graphicsRows;
  // 500 ms at 70.086 refreshes a second.
  EXPECT_GE(graphicsRows, 35);
  EXPECT_LE(graphicsRows, 36);
}

TEST(Lifecycle, ClosingTheWindowShutsDownAndPrintsTheBanner) {
  TemporaryFolder folder;
  testing::writeEmptyItemDatabase(folder);
  folder.write("close.keys", "40 close\n");
  const auto run = runHeadless(folder.path(), {"--keys", "close.keys", "--trace", "trace.csv"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, startupLines + banner);
  const std::string trace = readWholeFile(folder / "trace.csv");
  EXPECT_EQ(modesOf(trace), "text 13h text");
  // It ends at once, in the middle of the fade, not after it.
  EXPECT_NE(trace.find("\n40,"), std::string::npos);
  EXPECT_EQ(trace.find("\n41,"), std::string::npos);
}

// The close button pressed before the game listens for it (a script's first
// line) is answered as soon as it does, like a close at any other time.
TEST(Lifecycle, ClosingTheWindowAtTheVeryStartShutsDownAndPrintsTheBanner) {
  for (const char* script : {"0 close\n", "0ms close\n", "0 down Space\n0 close\n0 down Enter\n"}) {
    SCOPED_TRACE(script);
    TemporaryFolder folder;
    testing::writeSmallWorld(folder);
    folder.write("close.keys", script);
    const auto run = runHeadless(folder.path(),
                                 {"--keys", "close.keys", "--trace", "trace.csv", "--max-refreshes", "2000"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, startupLines + banner);
    EXPECT_EQ(run.err, "");
    // Answered at start-up's first pause, before refresh 1 began.
    EXPECT_EQ(readWholeFile(folder / "trace.csv").find("\n2,"), std::string::npos);
  }
}

}  // namespace
}  // namespace velmora
