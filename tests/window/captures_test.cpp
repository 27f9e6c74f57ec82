// The player's captures in the real window under Xvfb: F12 saves the frame and
// the window's picture, F11 starts and stops a GIF, into the pictures folder
// named by the environment; a folder that cannot be written is said on
// standard error and the game plays on.
#include <gif_lib.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "frame_compare.h"
#include "sessions/key_script.h"
#include "support/child_process.h"
#include "support/png_reader.h"
#include "support/run_program.h"
#include "support/temporary_folder.h"
#include "x_session.h"

namespace velmora::testing {
namespace {

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

constexpr const char* screenSize = "1280x1024x24";

// Space and Enter held through the title: the copyright box then waits for
// Space, on a screen that stands still.
constexpr int keysDownMs = 300, keysUpMs = 4600, copyrightBoxMs = 8200;
constexpr const char* copyrightBoxKeys =
    "300ms down Space\n300ms down Enter\n4600ms up Space\n4600ms up Enter\n";

std::int64_t refreshAt(int ms) {
  std::int64_t refresh = 0;
  while (refreshStartUs(refresh + 1) <= static_cast<std::int64_t>(ms) * 1000) ++refresh;
  return refresh;
}

// The headless runner's frame of the copyright box.
RgbImage copyrightBoxFrame() {
  TemporaryFolder folder;
  folder.write("box.keys", std::string(copyrightBoxKeys) + "9000ms close\n");
  const ProgramRun run = runHeadless(
      folder.path(), {"--data", VELMORA_DATA_DIR, "--keys", (folder / "box.keys").string(), "--snap",
                      std::to_string(refreshAt(copyrightBoxMs)) + "=" + (folder / "box.png").string()});
  EXPECT_EQ(run.status, 0) << run.err;
  return readRgbPng(folder / "box.png");
}

struct Decoded {
  int width = 0, height = 0, images = 0;
  bool inside = true;                               // every image within the screen
  std::vector<std::vector<std::uint8_t>> canvases;  // palette indices of the picture after each image
};

Decoded decodeGif(const std::filesystem::path& path) {
  Decoded decoded;
  int fault = 0;
  GifFileType* gif = DGifOpenFileName(path.c_str(), &fault);
  EXPECT_NE(gif, nullptr) << path << ": " << GifErrorString(fault);
  if (gif == nullptr) return decoded;
  EXPECT_EQ(DGifSlurp(gif), GIF_OK) << path;
  decoded.width = gif->SWidth;
  decoded.height = gif->SHeight;
  decoded.images = gif->ImageCount;
  std::vector<std::uint8_t> canvas(static_cast<std::size_t>(gif->SWidth) * gif->SHeight);
  for (int i = 0; i < gif->ImageCount; ++i) {
    const GifImageDesc& at = gif->SavedImages[i].ImageDesc;
    if (at.Left < 0 || at.Top < 0 || at.Left + at.Width > gif->SWidth || at.Top + at.Height > gif->SHeight) {
      decoded.inside = false;
      break;
    }
    for (int y = 0; y < at.Height; ++y)
      for (int x = 0; x < at.Width; ++x)
        canvas[(at.Top + y) * gif->SWidth + at.Left + x] = gif->SavedImages[i].RasterBits[y * at.Width + x];
    decoded.canvases.push_back(canvas);
  }
  DGifCloseFile(gif, &fault);
  return decoded;
}

class WindowCaptures : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    if (!x.start(screenSize, why)) GTEST_SKIP() << "no X server could be started: " << why;
    // The game's own folders are the test's: nothing lands in the real home.
    for (const char* name :
         {"HOME", "XDG_PICTURES_DIR", "XDG_CONFIG_HOME", "XDG_STATE_HOME", "SDL_RENDER_DRIVER"}) {
      const char* value = std::getenv(name);
      saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
      ::unsetenv(name);
    }
    std::filesystem::create_directories(scratch / "home");
    ::setenv("HOME", (scratch / "home").c_str(), 1);
    ::setenv("XDG_PICTURES_DIR", pictures.c_str(), 1);
  }

  void TearDown() override {
    for (const auto& [name, value] : saved) {
      if (value) {
        ::setenv(name.c_str(), value->c_str(), 1);
      } else {
        ::unsetenv(name.c_str());
      }
    }
  }

  // The moment the window shows.
  Clock::time_point startGame() {
    EXPECT_TRUE(game.start({VELMORA_WINDOW_GAME}, VELMORA_DATA_DIR, x.display(), (scratch / "out").string(),
                           (scratch / "err").string()));
    window = x.findWindow("Velmora", milliseconds(15000));
    const auto shown = Clock::now();
    EXPECT_NE(window, 0u) << "the window never showed";
    return shown;
  }

  void press(const char* key) { ASSERT_EQ(runOnDisplay({"xdotool", "key", key}, x.display()), 0) << key; }
  void hold(const char* key, bool down) {
    ASSERT_EQ(runOnDisplay({"xdotool", down ? "keydown" : "keyup", key}, x.display()), 0) << key;
  }

  // Space and Enter through the title from that moment, then until the
  // window shows the copyright box (a slow machine gets a few seconds more).
  // From any moment of the title the keys lead to the same box.
  bool reachCopyrightBox(Clock::time_point keysDown, const RgbImage& box) {
    std::this_thread::sleep_until(keysDown);
    hold("space", true);
    hold("Return", true);
    std::this_thread::sleep_until(keysDown + milliseconds(keysUpMs - keysDownMs));
    hold("space", false);
    hold("Return", false);
    std::this_thread::sleep_until(keysDown + milliseconds(copyrightBoxMs - keysDownMs));
    const Picture want = fromFrame(box);
    const auto lastTry = Clock::now() + milliseconds(5000);
    do {
      if (compare(fromCapture(capture()), want, {}).inside >= 0.98) return true;
    } while (Clock::now() < lastTry);
    return false;
  }

  RgbImage capture() {
    const std::filesystem::path path = scratch / "capture.png";
    std::filesystem::remove(path);
    runOnDisplay({"import", "-window", std::to_string(window), "png24:" + path.string()}, x.display());
    return readRgbPng(path);
  }

  // The number-th line (from 0) of the game's stream that starts with prefix,
  // without the prefix; nullopt if none came within ten seconds.
  std::optional<std::string> lineAfter(const char* stream, const std::string& prefix, int number = 0) {
    const auto deadline = Clock::now() + milliseconds(10000);
    do {
      const std::string text = readWholeFile(scratch / stream);
      int seen = 0;
      for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) break;  // a line still being written
        const std::string line = text.substr(at, end - at);
        at = end + 1;
        if (line.rfind(prefix, 0) == 0 && seen++ == number) return line.substr(prefix.size());
      }
      std::this_thread::sleep_for(milliseconds(50));
    } while (Clock::now() < deadline);
    return std::nullopt;
  }

  void closeWindow() {
    ASSERT_TRUE(x.sendDeleteWindow(window));
    EXPECT_EQ(game.wait(milliseconds(10000)), 0) << "the game did not end on WM_DELETE_WINDOW";
  }

  // What the pictures folder holds, hidden files included.
  std::vector<std::string> picturesFiles() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(pictures / "Velmora"))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  XSession x;
  TemporaryFolder scratch{"velmora-captures", TemporaryFolder::Keep::whenFailed};
  const std::filesystem::path pictures = scratch / "pictures";
  ChildProcess game;
  unsigned long window = 0;
  std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

// Both ways the window draws: in one pass into its own pixels (what Xvfb's
// OpenGL gets), and through a renderer, whose pixels are read back.
class WindowScreenshots : public WindowCaptures, public ::testing::WithParamInterface<const char*> {};

TEST_P(WindowScreenshots, F12SavesTheFrameAndTheWindowsPictureWithoutReplacingAnEarlierOne) {
  if (GetParam()[0] != '\0') ::setenv("SDL_RENDER_DRIVER", GetParam(), 1);
  const RgbImage box = copyrightBoxFrame();
  ASSERT_EQ(box.width, 320);
  const Clock::time_point shown = startGame();
  ASSERT_NE(window, 0u);
  ASSERT_TRUE(reachCopyrightBox(shown + milliseconds(keysDownMs), box))
      << "the window never showed the copyright box";
  const RgbImage shownNow = capture();

  press("F12");
  press("F12");
  const std::regex named(
      "(.+/(velmora-\\d{4}-\\d\\d-\\d\\d-\\d{6}(-\\d+)?)\\.png) and (.+/\\2-window\\.png)");
  std::vector<std::string> paths;
  for (int press = 0; press < 2; ++press) {
    const std::optional<std::string> line = lineAfter("out", "velmora: screenshot saved to ", press);
    ASSERT_TRUE(line) << "no screenshot line on standard output: " << readWholeFile(scratch / "err");
    std::smatch match;
    ASSERT_TRUE(std::regex_match(*line, match, named)) << *line;
    for (const int path : {1, 4}) {
      EXPECT_EQ(std::filesystem::path(match[path].str()).parent_path(), pictures / "Velmora") << *line;
      paths.push_back(match[path].str());
    }
  }
  // Two presses within a second take two names.
  EXPECT_NE(paths[0], paths[2]);
  EXPECT_NE(paths[1], paths[3]);

  for (int press = 0; press < 2; ++press) {
    const RgbImage frame = readRgbPng(paths[press * 2]);
    ASSERT_EQ(frame.width, 320) << paths[press * 2];
    ASSERT_EQ(frame.height, 200);
    EXPECT_TRUE(frame.rgb == box.rgb) << paths[press * 2] << " is not the headless runner's frame";

    const RgbImage picture = readRgbPng(paths[press * 2 + 1]);
    EXPECT_EQ(picture.width, shownNow.width) << paths[press * 2 + 1];
    EXPECT_EQ(picture.height, shownNow.height);
    EXPECT_GE(compare(fromCapture(picture), fromCapture(shownNow), {}).inside, 0.99)
        << paths[press * 2 + 1] << " is not what the window shows";
  }
  EXPECT_EQ(picturesFiles().size(), 4u);
  closeWindow();
  EXPECT_EQ(readWholeFile(scratch / "err").find("velmora: "), std::string::npos)
      << readWholeFile(scratch / "err");
}

INSTANTIATE_TEST_SUITE_P(DrawingPaths, WindowScreenshots, ::testing::Values("", "software"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param[0] ? "Renderer" : "OnePass");
                         });

TEST_F(WindowCaptures, F11RecordsAGifUntilPressedAgainAndClosingTheWindowFinishesOne) {
  const Clock::time_point shown = startGame();
  ASSERT_NE(window, 0u);
  // The fire moves on every frame.
  std::this_thread::sleep_until(shown + milliseconds(500));
  press("F11");
  const std::optional<std::string> first = lineAfter("out", "velmora: recording a GIF to ");
  ASSERT_TRUE(first) << readWholeFile(scratch / "err");
  std::this_thread::sleep_until(shown + milliseconds(2500));
  press("F11");
  const std::optional<std::string> firstSaved = lineAfter("out", "velmora: GIF saved to ");
  ASSERT_TRUE(firstSaved) << readWholeFile(scratch / "err");
  EXPECT_EQ(*firstSaved, *first);
  EXPECT_EQ(std::filesystem::path(*first).parent_path(), pictures / "Velmora");
  EXPECT_TRUE(std::regex_match(std::filesystem::path(*first).filename().string(),
                               std::regex("velmora-\\d{4}-\\d\\d-\\d\\d-\\d{6}(-\\d+)?\\.gif")))
      << *first;

  const Decoded fire = decodeGif(*first);
  EXPECT_EQ(fire.width, 320);
  EXPECT_EQ(fire.height, 200);
  EXPECT_TRUE(fire.inside);
  // Two seconds of a moving fire, one frame in two refreshes: dozens of frames.
  EXPECT_GE(fire.images, 10);
  ASSERT_FALSE(fire.canvases.empty());
  EXPECT_NE(fire.canvases.front(), fire.canvases.back());

  // A second recording, cut short by the close button, is finished whole.
  press("F11");
  const std::optional<std::string> second = lineAfter("out", "velmora: recording a GIF to ", 1);
  ASSERT_TRUE(second) << readWholeFile(scratch / "err");
  EXPECT_NE(*second, *first);
  std::this_thread::sleep_for(milliseconds(1000));
  closeWindow();
  const std::optional<std::string> secondSaved = lineAfter("out", "velmora: GIF saved to ", 1);
  ASSERT_TRUE(secondSaved) << readWholeFile(scratch / "out");
  EXPECT_EQ(*secondSaved, *second);
  const Decoded cut = decodeGif(*second);
  EXPECT_EQ(cut.width, 320);
  EXPECT_EQ(cut.height, 200);
  EXPECT_GE(cut.images, 2);
  // Nothing but the two recordings: no unfinished file left behind.
  std::vector<std::string> expected = {std::filesystem::path(*first).filename().string(),
                                       std::filesystem::path(*second).filename().string()};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(picturesFiles(), expected);
  EXPECT_EQ(readWholeFile(scratch / "err").find("velmora: "), std::string::npos)
      << readWholeFile(scratch / "err");
}

TEST_F(WindowCaptures, AFolderThatCannotBeWrittenIsSaidOnStandardErrorAndTheGamePlaysOn) {
  // A file where the pictures folder should be: no folder can be made in it,
  // whoever runs the test.
  scratch.write("pictures", "not a folder");
  const RgbImage box = copyrightBoxFrame();
  const Clock::time_point shown = startGame();
  ASSERT_NE(window, 0u);
  std::this_thread::sleep_until(shown + milliseconds(100));
  press("F12");
  press("F11");
  const std::string fault = pictures.string() + ": not a folder";
  const std::optional<std::string> screenshot = lineAfter("err", "velmora: could not save a screenshot: ");
  ASSERT_TRUE(screenshot) << readWholeFile(scratch / "err");
  EXPECT_EQ(*screenshot, fault);
  const std::optional<std::string> gif = lineAfter("err", "velmora: could not record a GIF: ");
  ASSERT_TRUE(gif) << readWholeFile(scratch / "err");
  EXPECT_EQ(*gif, fault);

  EXPECT_TRUE(reachCopyrightBox(shown + milliseconds(keysDownMs), box)) << "the game did not play on";
  closeWindow();
  const std::string out = readWholeFile(scratch / "out");
  EXPECT_EQ(out.find("saved to"), std::string::npos) << out;
  EXPECT_EQ(out.find("recording a GIF"), std::string::npos) << out;
}

TEST_F(WindowCaptures, AFullDiskEndsTheGifWithALineOnStandardErrorAndTheGamePlaysOn) {
  const RgbImage box = copyrightBoxFrame();
  // The game's files may grow to 64 KiB, where a GIF of the fire runs out of
  // room within a second, as on a full disk. Writes past it fail instead of
  // ending the process.
  rlimit unlimited{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &unlimited), 0);
  rlimit small = unlimited;
  small.rlim_cur = 64 * 1024;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const auto oldAction = ::signal(SIGXFSZ, SIG_IGN);
  const Clock::time_point shown = startGame();
  ::signal(SIGXFSZ, oldAction);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &unlimited), 0);
  ASSERT_NE(window, 0u);

  std::this_thread::sleep_until(shown + milliseconds(300));
  press("F11");
  const std::optional<std::string> recording = lineAfter("out", "velmora: recording a GIF to ");
  ASSERT_TRUE(recording) << readWholeFile(scratch / "err");
  const std::optional<std::string> failed = lineAfter("err", "velmora: could not save the GIF: ");
  ASSERT_TRUE(failed) << "no failure said on standard error: " << readWholeFile(scratch / "out");
  EXPECT_EQ(failed->rfind(*recording + ": ", 0), 0u) << *failed;
  EXPECT_NE(failed->find("File too large"), std::string::npos) << *failed;

  EXPECT_TRUE(reachCopyrightBox(Clock::now(), box)) << "the game did not play on";
  closeWindow();
  // Nothing of the unfinished recording is left, and nothing more was said.
  EXPECT_TRUE(picturesFiles().empty()) << ::testing::PrintToString(picturesFiles());
  EXPECT_EQ(readWholeFile(scratch / "out").find("GIF saved"), std::string::npos);
}

// The game ignores SIGXFSZ itself (nothing here does it for it): a
// screenshot past a file size limit is a failed write and its line, never a
// killed game, and leaves no temporary file.
TEST_F(WindowCaptures, AScreenshotPastAFileSizeLimitIsALineAndTheGamePlaysOn) {
  const RgbImage box = copyrightBoxFrame();
  // 1 KiB: the window's picture, 960 x 720 even when black, cannot fit (no
  // deflate packs 2 MB into it).
  rlimit unlimited{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &unlimited), 0);
  rlimit small = unlimited;
  small.rlim_cur = 1024;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const Clock::time_point shown = startGame();
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &unlimited), 0);
  ASSERT_NE(window, 0u);

  std::this_thread::sleep_until(shown + milliseconds(300));
  press("F12");
  const std::optional<std::string> failed = lineAfter("err", "velmora: could not save ");
  ASSERT_TRUE(failed) << "no failure said on standard error: " << readWholeFile(scratch / "out");
  EXPECT_NE(failed->find("File too large"), std::string::npos) << *failed;

  EXPECT_TRUE(reachCopyrightBox(Clock::now(), box)) << "the game did not play on";
  closeWindow();
  // Whatever was saved is whole; nothing unfinished is left.
  for (const std::string& name : picturesFiles()) {
    ASSERT_NE(name.front(), '.') << name;
    EXPECT_GT(readRgbPng(pictures / "Velmora" / name).width, 0) << name;
  }
}

}  // namespace
}  // namespace velmora::testing
