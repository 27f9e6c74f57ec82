// The window game's own command line: read before any window opens, so a
// refused option is one line and status 2 even where no display is; an
// accepted one goes on to the display check.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "support/run_program.h"

namespace velmora {
namespace {

using testing::readWholeFile;
using testing::TemporaryFolder;

struct Line {
  const char* name;
  const char* arguments;
  int status;
  const char* err;  // the whole of standard error; nullptr: not looked at
  const char* out;  // what standard output starts with
};

void PrintTo(const Line& line, std::ostream* out) { *out << line.arguments; }

const char noDisplay[] =
    "velmora: no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set); velmora-headless "
    "runs the game without one\n";

class CommandLine : public ::testing::TestWithParam<Line> {};

TEST_P(CommandLine, IsReadBeforeAnyWindow) {
  const Line& line = GetParam();
  TemporaryFolder folder;
  const std::string command = "cd '" + folder.path().string() + "' && timeout 10 env -i HOME='" +
                              folder.path().string() + "' '" + VELMORA_WINDOW_GAME + "' " + line.arguments +
                              " >out 2>err";
  const int raw = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(raw));
  EXPECT_EQ(WEXITSTATUS(raw), line.status);
  if (line.err != nullptr) {
    EXPECT_EQ(readWholeFile(folder / "err"), line.err);
  }
  EXPECT_EQ(readWholeFile(folder / "out").rfind(line.out, 0), 0u) << readWholeFile(folder / "out");
}

#define DATA "--data '" VELMORA_DATA_DIR "' "

INSTANTIATE_TEST_SUITE_P(
    Window, CommandLine,
    ::testing::Values(
        Line{"Help", "--help", 0, "", "usage: velmora [options]\n"},
        Line{"Version", "--version", 0, "", "velmora 0.40a\n"},
        Line{"ShortHelp", "--no-record -h", 0, "", "usage: velmora [options]\n"},
        Line{"Unknown", "--fast", 2,
             "velmora: unknown option or missing value: --fast (velmora --help lists the options)\n", ""},
        Line{"NoValue", "--map", 2,
             "velmora: unknown option or missing value: --map (velmora --help lists the options)\n", ""},
        Line{"NoDataFolder", "--data nowhere", 2, "velmora: nowhere: No such file or directory\n", ""},
        Line{"AtAlone", DATA "--at 30,20", 2, "velmora: --at needs --map\n", ""},
        // In a folder without maps, so that a new map changes nothing here.
        Line{"NoSuchMap", "--map maps.999", 2,
             "velmora: --map maps.999: no such file (the data folder has no map file)\n", ""},
        Line{"MapBeforeAnOption", DATA "--map --no-record", 2,
             "velmora: --map needs a value, not the option --no-record\n", ""},
        Line{"EmptyRecord", "--record ''", 2, "velmora: --record needs a value, not an empty word\n", ""},
        Line{"MapTwice", DATA "--map maps.001 --map maps.002", 2, "velmora: --map is given twice\n", ""},
        // The cells themselves are the runner's tests; here only that they are checked.
        Line{"Blocking", DATA "--map maps.001 --at 0,0", 2, nullptr, ""},
        // Accepted: on to the display check, which finds none.
        Line{"MapAccepted", DATA "--map maps.003", 1, noDisplay, ""},
        Line{"CellAccepted", DATA "--map maps.001 --at 30,20 --no-record", 1, noDisplay, ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velmora
