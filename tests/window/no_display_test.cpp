// Started where there is no display (over ssh, in a service), the window game
// says so at once instead of playing unseen on a fallback driver for ever;
// a driver named on purpose is taken as it is, and then the game meets its
// data files as the runner does.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/run_program.h"

namespace velmora {
namespace {

using testing::readWholeFile;
using testing::TemporaryFolder;

struct Start {
  const char* name;
  const char* environment;  // all the program gets, as `env -i` gives it
  bool withData;
  const char* fifo;  // a FIFO of this name in the otherwise empty folder, or nullptr
  int status;
  std::string out, err;
};

void PrintTo(const Start& start, std::ostream* out) { *out << start.name; }

const std::string startupLines =
    "About to Init VSCREEN!\nAllocated 1 Virtual Screen\nReset that Virtual Screen\n"
    "Allocated 2 Virtual Screen\nReset that Virtual Screen\nAllocated Intro Screen\n"
    "Reset that Intro Screen\nInstalled kb\n";

const std::string refusal =
    "velmora: no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set); velmora-headless "
    "runs the game without one\n";

// Without a home there is no state folder: the session is played unrecorded.
const std::string unrecorded =
    "velmora: no home folder (HOME is not an absolute path); this session is not recorded\n";

class NoDisplay : public ::testing::TestWithParam<Start> {};

TEST_P(NoDisplay, EndsAtOnceOrRunsTheNamedDriver) {
  const Start& start = GetParam();
  TemporaryFolder folder;
  if (start.fifo != nullptr) {
    ASSERT_EQ(::mkfifo((folder / start.fifo).c_str(), 0600), 0);
  }
  // With the game's data a run that got past the check would play for ever;
  // the time limit turns that into status 124.
  const std::string data = start.withData ? VELMORA_DATA_DIR : folder.path().string();
  const std::string command = "cd '" + data + "' && timeout 10 env -i " + start.environment + " '" +
                              VELMORA_WINDOW_GAME + "' >'" + (folder / "out").string() + "' 2>'" +
                              (folder / "err").string() + "'";
  const int raw = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(raw));
  EXPECT_EQ(WEXITSTATUS(raw), start.status);
  EXPECT_EQ(readWholeFile(folder / "out"), start.out);
  EXPECT_EQ(readWholeFile(folder / "err"), start.err);
}

INSTANTIATE_TEST_SUITE_P(
    Window, NoDisplay,
    ::testing::Values(Start{"NothingSet", "", true, nullptr, 1, "", refusal},
                      Start{"EmptyNames", "DISPLAY= WAYLAND_DISPLAY=", true, nullptr, 1, "", refusal},
                      // Past the check the game starts: without data it ends
                      // with its own fatal message after start-up's pause.
                      Start{"DriverNamed", "SDL_VIDEODRIVER=dummy", false, nullptr, 1,
                            startupLines + "Couldn't open file!\n\n", unrecorded},
                      // A FIFO is a file the game cannot open, not one it waits on.
                      Start{"DriverNamedFifoItems", "SDL_VIDEODRIVER=dummy", false, "items.dat", 1,
                            startupLines + "Couldn't open file!\n\n", unrecorded}),
    [](const auto& info) { return std::string(info.param.name); });

// A display that is named but does not answer ends the game before it plays
// (SDL would fall back to a driver that shows nothing), and the session it
// would have recorded leaves nothing behind.
TEST(NoDisplay, AWindowThatCannotOpenLeavesNoSession) {
  TemporaryFolder folder;
  const std::string command = "cd '" VELMORA_DATA_DIR "' && timeout 10 env -i HOME='" +
                              folder.path().string() + "' DISPLAY=:65000 '" + VELMORA_WINDOW_GAME + "' >'" +
                              (folder / "out").string() + "' 2>'" + (folder / "err").string() + "'";
  const int raw = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(raw));
  EXPECT_EQ(WEXITSTATUS(raw), 1);
  EXPECT_NE(readWholeFile(folder / "err").find("velmora: cannot open a window: "), std::string::npos);
  const auto sessions = folder / ".local/state/velmora/sessions";
  ASSERT_TRUE(std::filesystem::is_directory(sessions));
  EXPECT_TRUE(std::filesystem::is_empty(sessions));
}

}  // namespace
}  // namespace velmora
