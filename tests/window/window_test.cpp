// The real window under Xvfb, played with real X key events (xdotool, through
// XTEST): from the title to the map, a step, the menu, and Esc to quit. At the
// moments when the screen stands still, the window is captured (ImageMagick's
// import) and compared with the headless runner's frame after the same keys at
// the same times. The close button is a WM_DELETE_WINDOW, as a window manager
// sends it.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "frame_compare.h"
#include "sessions/key_script.h"
#include "support/child_process.h"
#include "support/png_reader.h"
#include "support/run_program.h"
#include "x_session.h"

namespace velmora::testing {
namespace {

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

constexpr const char* screenSize = "1280x1024x24";  // the window opens at 960 x 720
constexpr const char* closingBanner = "-= Velmora Exited With no Errors =-";

enum class Act { down, up, look };

struct Step {
  int ms;  // from the moment the window shows
  Act act;
  const char* key;  // xdotool's name; for a look, what is on screen
  // For a look at a window over the map: a moment when the map alone was on
  // screen. The townspeople walk at random (the window seeds from the clock),
  // so what the window drew must be alike and the map only mostly so.
  int mapAloneMs = 0;
};

// The map on screen before the menu opened; the goodbye box draws over the
// same frame, which the menu put back on closing.
constexpr int mapAloneMs = 31850;

const Step walkThrough[] = {
    // Space skips the fire and the scrolls; Enter ends the title.
    {300, Act::down, "space"},
    {300, Act::down, "Return"},
    {4600, Act::up, "space"},
    {4600, Act::up, "Return"},
    {8200, Act::look, "the copyright box, waiting for Space"},
    {9000, Act::down, "space"},
    {9150, Act::up, "space"},
    {16200, Act::look, "the first page of the instructions"},
    {17000, Act::down, "space"},
    {17150, Act::up, "space"},
    {25500, Act::down, "space"},
    {25650, Act::up, "space"},
    {29000, Act::down, "space"},
    {29150, Act::up, "space"},
    // One step to the left on the map, then the menu.
    {30500, Act::down, "Left"},
    {30620, Act::up, "Left"},
    {32000, Act::down, "Tab"},
    {32150, Act::up, "Tab"},
    {33800, Act::look, "the main menu over the map", mapAloneMs},
    // Esc held: the menu closes and the map ends with it.
    {35000, Act::down, "Escape"},
    {36000, Act::up, "Escape"},
    {39500, Act::look, "the goodbye box over the map", mapAloneMs},
    {40500, Act::down, "space"},
    {40650, Act::up, "space"},
};

// Alike pixels needed: the scaling softens edges, and a step not taken (the
// map one tile off) leaves about 80% of the map alike.
constexpr double frameAlike = 0.98;
constexpr double drawnAlike = 0.97;
constexpr double mapAlike = 0.9;

// xdotool's key names as the key script names them.
std::string headlessKey(const std::string& xKey) {
  if (xKey == "space") return "Space";
  if (xKey == "Return") return "Enter";
  if (xKey == "Escape") return "Esc";
  return xKey;  // Tab, Left
}

std::int64_t refreshAt(int ms) {
  // The last refresh that has begun by then.
  std::int64_t refresh = 0;
  while (refreshStartUs(refresh + 1) <= static_cast<std::int64_t>(ms) * 1000) ++refresh;
  return refresh;
}

class RealWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    if (!x.start(screenSize, why)) GTEST_SKIP() << "no X server could be started: " << why;
    std::filesystem::create_directories(output);
    // Sessions are recorded by default: into the test's own state folder,
    // never the user's.
    std::filesystem::remove_all(stateHome);
    ::setenv("XDG_STATE_HOME", stateHome.c_str(), 1);
  }

  // Starts velmora in its data directory; the moment its window shows.
  Clock::time_point startGame(const std::vector<std::string>& options = {}) {
    std::vector<std::string> command = {VELMORA_WINDOW_GAME};
    command.insert(command.end(), options.begin(), options.end());
    EXPECT_TRUE(game.start(command, VELMORA_DATA_DIR, x.display(), (output / "velmora.out").string()));
    window = x.findWindow("Velmora", milliseconds(15000));
    const auto shown = Clock::now();
    EXPECT_NE(window, 0u) << "the window never showed";
    return shown;
  }

  RgbImage capture(const std::string& name) {
    const std::filesystem::path path = output / (name + ".png");
    std::filesystem::remove(path);
    runOnDisplay({"import", "-window", std::to_string(window), "png24:" + path.string()}, x.display());
    return readRgbPng(path);
  }

  XSession x;
  ChildProcess game;
  unsigned long window = 0;
  const std::filesystem::path output = VELMORA_WINDOW_TEST_OUTPUT;
  const std::filesystem::path stateHome = output / "state";
};

// The headless frames for every look, and for a look over the map the map
// alone, from the same keys at the same times.
struct Expected {
  std::vector<Picture> looks;
  std::vector<Picture> mapsAlone;
};

Expected headlessFrames(const std::filesystem::path& output) {
  TemporaryFolder folder;
  std::string script;
  std::vector<std::string> arguments = {"--data", VELMORA_DATA_DIR, "--keys",
                                        (folder / "walk.keys").string()};
  int looks = 0;
  auto snap = [&](int ms, const std::string& name) {
    arguments.push_back("--snap");
    arguments.push_back(std::to_string(refreshAt(ms)) + "=" + (folder / name).string());
  };
  for (const Step& step : walkThrough) {
    if (step.act == Act::look) {
      snap(step.ms, std::to_string(looks) + ".png");
      if (step.mapAloneMs != 0) snap(step.mapAloneMs, "alone-" + std::to_string(looks) + ".png");
      ++looks;
      continue;
    }
    script += std::to_string(step.ms) + "ms " + (step.act == Act::down ? "down " : "up ") +
              headlessKey(step.key) + "\n";
  }
  folder.write("walk.keys", script);
  const ProgramRun run = runHeadless(folder.path(), arguments);
  EXPECT_EQ(run.status, 0) << run.err;
  Expected expected;
  for (int i = 0; i < looks; ++i) {
    const std::filesystem::path snap = folder / (std::to_string(i) + ".png");
    std::filesystem::copy_file(snap, output / ("expected-" + std::to_string(i) + ".png"),
                               std::filesystem::copy_options::overwrite_existing);
    expected.looks.push_back(fromFrame(readRgbPng(snap)));
    const std::filesystem::path alone = folder / ("alone-" + std::to_string(i) + ".png");
    expected.mapsAlone.push_back(std::filesystem::exists(alone) ? fromFrame(readRgbPng(alone)) : Picture{});
  }
  return expected;
}

TEST_F(RealWindow, PlaysFromTheTitleToTheMenuAndQuitsWithEsc) {
  const Expected expected = headlessFrames(output);
  const Clock::time_point shown = startGame();
  ASSERT_NE(window, 0u);

  int look = 0;
  for (std::size_t i = 0; i < std::size(walkThrough); ++i) {
    const Step& step = walkThrough[i];
    std::this_thread::sleep_until(shown + milliseconds(step.ms));
    if (step.act != Act::look) {
      ASSERT_EQ(runOnDisplay({"xdotool", step.act == Act::down ? "keydown" : "keyup", step.key}, x.display()),
                0);
      continue;
    }
    // The screen stands still until the next key; a slow machine gets until then.
    const auto lastTry = shown + milliseconds(walkThrough[i + 1].ms - 150);
    const Picture& want = expected.looks[look];
    const bool overMap = step.mapAloneMs != 0;
    const std::vector<bool> mask =
        overMap ? changedBetween(expected.mapsAlone[look], want) : std::vector<bool>{};
    const std::string name = "window-" + std::to_string(look);
    Agreement agreement;
    bool alike = false;
    do {
      agreement = compare(fromCapture(capture(name)), want, mask);
      alike = overMap ? agreement.inside >= drawnAlike && agreement.outside >= mapAlike
                      : agreement.inside >= frameAlike;
    } while (!alike && Clock::now() < lastTry);
    EXPECT_TRUE(alike) << step.key << ": " << agreement.inside * 100 << "% alike"
                       << (overMap ? " in what it drew, " + std::to_string(agreement.outside * 100) +
                                         "% on the map"
                                   : "")
                       << "; see " << (output / (name + ".png")) << " and expected-" << look << ".png";
    ++look;
  }

  EXPECT_EQ(game.wait(milliseconds(10000)), 0);
  EXPECT_NE(readWholeFile(output / "velmora.out").find(closingBanner), std::string::npos);
}

TEST_F(RealWindow, TheCloseButtonEndsTheGameInTheMiddleOfTheTitle) {
  const Clock::time_point shown = startGame();
  ASSERT_NE(window, 0u);
  std::this_thread::sleep_until(shown + milliseconds(1000));
  ASSERT_TRUE(x.sendDeleteWindow(window));
  EXPECT_EQ(game.wait(milliseconds(5000)), 0) << "the game did not end on WM_DELETE_WINDOW";
  EXPECT_NE(readWholeFile(output / "velmora.out").find(closingBanner), std::string::npos);

  // The session was recorded by default, and the close finished its file.
  std::vector<std::filesystem::path> sessions;
  for (const auto& entry : std::filesystem::directory_iterator(stateHome / "velmora" / "sessions"))
    sessions.push_back(entry.path());
  ASSERT_EQ(sessions.size(), 1u);
  KeyScript recorded;
  std::string error;
  ASSERT_TRUE(parseKeyScript(readWholeFile(sessions[0]), recorded, error)) << error;
  ASSERT_FALSE(recorded.events.empty());
  EXPECT_EQ(recorded.events.back().kind, KeyEventKind::close);
  EXPECT_EQ(recorded.endUs, recorded.events.back().timeUs);
  EXPECT_FALSE(recorded.checks.empty());
}

// The virtual time of the first recorded byte `byte` after the n-th byte
// `after` (n from 1).
std::int64_t firstByteAfter(const KeyScript& script, std::uint8_t byte, std::uint8_t after, int n) {
  int seen = 0;
  for (const KeyEvent& event : script.events)
    for (std::uint8_t b : event.bytes) {
      if (seen >= n && b == byte) return event.timeUs;
      if (b == after) ++seen;
    }
  return -1;
}

// The last refresh whose end came before timeUs.
std::int64_t refreshBefore(std::int64_t timeUs) {
  std::int64_t refresh = 0;
  while (refreshStartUs(refresh + 2) <= timeUs) ++refresh;
  return refresh;
}

TEST_F(RealWindow, ARecordedSessionReplaysToTheFramesShownAndResumesWhereItEnded) {
  const std::filesystem::path recording = output / "session.keys";
  const std::filesystem::path resumedRecording = output / "resumed.keys";
  const Clock::time_point shown = startGame({"--record", recording.string()});
  ASSERT_NE(window, 0u);
  // The walk to the menu; the copyright box and the menu are captured while
  // the screen stands still.
  RgbImage copyright, menu;
  for (const Step& step : walkThrough) {
    if (step.ms > 34000) break;
    std::this_thread::sleep_until(shown + milliseconds(step.ms));
    if (step.act == Act::look) {
      if (&step == &walkThrough[4]) copyright = capture("recorded-copyright");
      if (step.mapAloneMs != 0) menu = capture("recorded-menu");
      continue;
    }
    ASSERT_EQ(runOnDisplay({"xdotool", step.act == Act::down ? "keydown" : "keyup", step.key}, x.display()),
              0);
  }
  ASSERT_TRUE(x.sendDeleteWindow(window));
  ASSERT_EQ(game.wait(milliseconds(5000)), 0);

  // The replay meets every check. The copyright box stood until the second
  // Space (the first was let go after the title) and the menu until the close.
  KeyScript recorded;
  std::string error;
  ASSERT_TRUE(parseKeyScript(readWholeFile(recording), recorded, error)) << error;
  // A check every 70 refreshes of the game's own clock, to the end.
  ASSERT_FALSE(recorded.checks.empty());
  for (std::size_t i = 0; i < recorded.checks.size(); ++i)
    EXPECT_EQ(recorded.checks[i].refresh, 70 * static_cast<std::int64_t>(i + 1));
  EXPECT_GT(refreshStartUs(recorded.checks.back().refresh + 70), recorded.endUs);
  const std::int64_t secondSpace = firstByteAfter(recorded, 0x39, 0xB9, 1);
  ASSERT_GT(secondSpace, 0);
  TemporaryFolder folder;
  const ProgramRun replay = runHeadless(
      folder.path(), {"--data", VELMORA_DATA_DIR, "--keys", recording.string(), "--snap",
                      std::to_string(refreshBefore(secondSpace)) + "=" + (folder / "box.png").string(),
                      "--snap-last", (folder / "last.png").string()});
  ASSERT_EQ(replay.status, 0) << replay.err;
  const Picture replayedBox = fromFrame(readRgbPng(folder / "box.png"));
  const Picture replayedLast = fromFrame(readRgbPng(folder / "last.png"));
  EXPECT_GE(compare(fromCapture(copyright), replayedBox, {}).inside, frameAlike);
  EXPECT_GE(compare(fromCapture(menu), replayedLast, {}).inside, frameAlike);

  // Resumed, the window shows the menu where the session ended, and the
  // player's keys go on from there: Esc closes it, and the map with it.
  startGame({"--resume", recording.string(), "--record", resumedRecording.string()});
  ASSERT_NE(window, 0u);
  const auto lastTry = Clock::now() + milliseconds(8000);
  Agreement agreement;
  do {
    agreement = compare(fromCapture(capture("resumed-menu")), replayedLast, {});
  } while (agreement.inside < frameAlike && Clock::now() < lastTry);
  EXPECT_GE(agreement.inside, frameAlike) << "see resumed-menu.png";
  ASSERT_EQ(runOnDisplay({"xdotool", "keydown", "Escape"}, x.display()), 0);
  std::this_thread::sleep_for(milliseconds(1000));
  ASSERT_EQ(runOnDisplay({"xdotool", "keyup", "Escape"}, x.display()), 0);
  std::this_thread::sleep_for(milliseconds(3500));
  const RgbImage goodbye = capture("resumed-goodbye");
  ASSERT_TRUE(x.sendDeleteWindow(window));
  ASSERT_EQ(game.wait(milliseconds(5000)), 0);

  // The new recording holds the replayed session and what followed; it
  // replays to the goodbye box the window showed.
  KeyScript resumed;
  ASSERT_TRUE(parseKeyScript(readWholeFile(resumedRecording), resumed, error)) << error;
  EXPECT_GT(resumed.endUs, recorded.endUs);
  const ProgramRun again =
      runHeadless(folder.path(), {"--data", VELMORA_DATA_DIR, "--keys", resumedRecording.string(),
                                  "--snap-last", (folder / "goodbye.png").string()});
  ASSERT_EQ(again.status, 0) << again.err;
  const Picture replayedGoodbye = fromFrame(readRgbPng(folder / "goodbye.png"));
  EXPECT_GE(compare(fromCapture(goodbye), replayedGoodbye, {}).inside, frameAlike);
  EXPECT_LT(compare(replayedLast, replayedGoodbye, {}).inside, frameAlike) << "Esc changed nothing";
}

}  // namespace
}  // namespace velmora::testing
