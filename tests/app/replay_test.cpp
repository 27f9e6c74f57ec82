// A recording replayed by the runner: its keys at their exact times, its
// calendar, and its checks compared as the replay goes, so that a run that
// plays differently is stopped at the first refresh whose display differs.
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "support/run_program.h"

namespace velmora {
namespace {

using testing::readWholeFile;
using testing::runHeadless;
using testing::TemporaryFolder;

constexpr const char* walk = VELMORA_TEST_SCRIPTS "/village_walk.keys";
constexpr int seed = 7;
// The walk ends by itself (Esc, then the goodbye) before this.
constexpr int refreshes = 6000;

struct Check {
  long refresh;
  std::string mode, videoCrc, dacCrc;
};

// A check every 70 refreshes from a trace, as the window records them.
std::vector<Check> checksOf(const std::string& trace) {
  std::istringstream lines(trace);
  std::string line;
  std::getline(lines, line);
  std::vector<Check> checks;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::string f[6];
    for (auto& field : f) std::getline(fields, field, ',');
    const long refresh = std::stol(f[0]);
    if (refresh > 0 && refresh % 70 == 0) checks.push_back({refresh, f[3], f[4], f[5]});
  }
  return checks;
}

class Replay : public ::testing::Test {
 protected:
  // The trace of keys played with the given seed and no runner repeats.
  std::string traceOf(const std::string& keys, int withSeed) {
    folder.write("played.keys", keys);
    const auto run =
        runHeadless(folder.path(), {"--data", VELMORA_DATA_DIR, "--keys", (folder / "played.keys").string(),
                                    "--seed", std::to_string(withSeed), "--no-key-repeat", "--max-refreshes",
                                    std::to_string(refreshes), "--trace", (folder / "played.csv").string()});
    EXPECT_EQ(run.status, 0) << run.err;
    return readWholeFile(folder / "played.csv");
  }

  // A recording as the window writes one: its calendar, the keys, the checks.
  std::string recordingOf(const std::string& keys, const std::vector<Check>& checks) {
    std::string text = "# Velmora test session\nrepeat off\n";
    text += "0us calendar " + std::to_string(seed) + "\n500000us calendar " + std::to_string(seed) + "\n";
    text += keys;
    for (const Check& check : checks)
      text += std::to_string(check.refresh) + " check " + check.mode + " " + check.videoCrc + " " +
              check.dacCrc + "\n";
    return text;
  }

  testing::ProgramRun replay(const std::string& recording) {
    folder.write("recording.keys", recording);
    return runHeadless(
        folder.path(),
        {"--data", VELMORA_DATA_DIR, "--keys", (folder / "recording.keys").string(), "--max-refreshes",
         std::to_string(refreshes), "--trace", (folder / "replayed.csv").string()});
  }

  TemporaryFolder folder;
};

TEST_F(Replay, PlaysARecordingToTheSameRefreshesWithoutItsSeed) {
  const std::string keys = readWholeFile(walk);
  const std::string trace = traceOf(keys, seed);
  const std::vector<Check> checks = checksOf(trace);
  ASSERT_GT(checks.size(), 20u);
  // The runner's own seed (1) gives way to the recorded calendar, its repeat
  // to the recording's: every refresh is the same, every check met.
  const auto run = replay(recordingOf(keys, checks));
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(readWholeFile(folder / "replayed.csv"), trace);
}

// A recording that another build, another calendar or other keys would play
// differently: the replay stops at the first check that differs and names it.
TEST_F(Replay, StopsAtTheFirstCheckThatDiffers) {
  const std::string keys = readWholeFile(walk);
  const std::vector<Check> recorded = checksOf(traceOf(keys, seed));
  ASSERT_GT(recorded.size(), 20u);

  struct Case {
    const char* name;
    std::string playedKeys;  // what the replay plays instead of the recorded run
    int playedSeed;
    int editedCheck;  // a recorded check made wrong, or -1
  };
  const std::string withoutChest = [&] {
    // The chest by the door is never opened: Space at 1000 is gone.
    std::string edited = keys;
    const auto at = edited.find("1000 down Space\n");
    EXPECT_NE(at, std::string::npos);
    return edited.erase(at, 16);
  }();
  const Case cases[] = {
      {"a check that differs", keys, seed, 12},
      {"another calendar", keys, seed + 1, -1},
      {"a key byte gone", withoutChest, seed, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Check> checks = recorded;
    if (c.editedCheck >= 0) checks[c.editedCheck].videoCrc = "0badf00d";
    const std::vector<Check> played =
        c.editedCheck >= 0 ? recorded : checksOf(traceOf(c.playedKeys, c.playedSeed));
    std::size_t first = 0;
    while (first < checks.size() && checks[first].videoCrc == played[first].videoCrc &&
           checks[first].dacCrc == played[first].dacCrc && checks[first].mode == played[first].mode)
      ++first;
    ASSERT_LT(first, checks.size()) << "the change shows nowhere";
    ASSERT_EQ(checks[first].videoCrc == played[first].videoCrc, false) << "expected the frame to differ";

    // The recording says what the recorded run saw; the replay plays the other.
    std::string recording = recordingOf(c.playedKeys, checks);
    if (c.playedSeed != seed) {
      const std::string calendar = "calendar " + std::to_string(seed) + "\n";
      for (auto at = recording.find(calendar); at != std::string::npos; at = recording.find(calendar, at))
        recording.replace(at, calendar.size(), "calendar " + std::to_string(c.playedSeed) + "\n");
    }
    const auto run = replay(recording);
    EXPECT_EQ(run.status, 4);
    EXPECT_EQ(run.err, "velmora-headless: the replay diverged at refresh " +
                           std::to_string(checks[first].refresh) + " (video " + played[first].videoCrc +
                           ", recorded " + checks[first].videoCrc + ")\n");
    // The trace ends at the refresh that diverged.
    const std::string trace = readWholeFile(folder / "replayed.csv");
    const std::string lastRow = trace.substr(trace.rfind('\n', trace.size() - 2) + 1);
    EXPECT_EQ(lastRow.rfind(std::to_string(checks[first].refresh) + ",", 0), 0u) << lastRow;
  }
}

}  // namespace
}  // namespace velmora
