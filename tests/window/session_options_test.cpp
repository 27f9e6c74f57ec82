// The window game's session options, on SDL's dummy driver (no X server): a
// recording that cannot be resumed or written is refused before the game
// starts, a state folder that cannot be written costs only the recording, and
// a resumed session that no longer plays as recorded stops at the refresh
// where it diverged, its new recording finished.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "sessions/key_script.h"
#include "sessions/session_recorder.h"
#include "support/run_program.h"

namespace velmora {
namespace {

using testing::readWholeFile;
using testing::runHeadless;
using testing::TemporaryFolder;

struct GameRun {
  int status;
  std::string err;
};

// velmora with only the given environment, in folder, for at most 20 s.
GameRun runWindowGame(const TemporaryFolder& folder, const std::string& environment,
                      const std::string& arguments, const std::string& in) {
  const std::string command = "cd '" + in + "' && timeout 20 env -i SDL_VIDEODRIVER=dummy " + environment +
                              " '" + VELMORA_WINDOW_GAME + "' " + arguments + " >'" +
                              (folder / "out").string() + "' 2>'" + (folder / "err").string() + "'";
  const int raw = std::system(command.c_str());
  EXPECT_TRUE(WIFEXITED(raw));
  return {WEXITSTATUS(raw), readWholeFile(folder / "err")};
}

TEST(WindowSessions, RefusesWhatCannotBeResumedOrWrittenBeforeTheGameStarts) {
  TemporaryFolder folder;
  folder.write("bad.keys", "10 down Space\n10 press Space\n");
  folder.write("a-file", "");
  const std::string home =
      "HOME=" + folder.path().string() + " XDG_STATE_HOME=" + (folder / "state").string();
  struct Case {
    std::string arguments;
    std::string err;  // the whole of standard error
  };
  const std::string path = folder.path().string();
  const Case cases[] = {
      {"--resume " + path + "/missing.keys", "velmora: " + path + "/missing.keys: no such file\n"},
      {"--resume " + path, "velmora: " + path + ": is a directory\n"},
      {"--resume " + path + "/bad.keys", "velmora: " + path +
                                             "/bad.keys: line 2: unknown event 'press'; expected down, up, "
                                             "bytes, close, calendar, check, ending or end\n"},
      {"--resume", "velmora: no session to resume in " + path + "/state/velmora/sessions\n"},
      {"--record " + path, "velmora: " + path + ": is a directory\n"},
      {"--record " + path + "/no-folder/s.keys",
       "velmora: " + path + "/no-folder/s.keys: No such file or directory\n"},
  };
  for (const Case& c : cases) {
    const GameRun run = runWindowGame(folder, home, c.arguments, path);
    EXPECT_EQ(run.status, 2) << c.arguments;
    EXPECT_EQ(run.err, c.err) << c.arguments;
  }
  // A state folder that cannot be made: one line, and the game plays on
  // (here to its own fatal end, without data).
  const GameRun unrecorded = runWindowGame(folder, "HOME=/ XDG_STATE_HOME=" + path + "/a-file", "", path);
  EXPECT_EQ(unrecorded.status, 1);
  EXPECT_EQ(unrecorded.err, "velmora: " + path + "/a-file: not a folder; this session is not recorded\n");
}

TEST(WindowSessions, AResumedSessionThatDivergesStopsThereAndFinishesItsRecording) {
  TemporaryFolder folder;
  // A recording of the walk as the window writes one, from the runner's trace.
  const auto traced =
      runHeadless(folder.path(), {"--data", VELMORA_DATA_DIR, "--keys",
                                  VELMORA_TEST_SCRIPTS "/village_walk.keys", "--seed", "7", "--no-key-repeat",
                                  "--max-refreshes", "300", "--trace", (folder / "walk.csv").string()});
  ASSERT_EQ(traced.status, 124) << traced.err;
  std::string recording = "# Velmora test session\nrepeat off\n0us calendar 7\n500000us calendar 7\n" +
                          readWholeFile(VELMORA_TEST_SCRIPTS "/village_walk.keys");
  std::istringstream rows(readWholeFile(folder / "walk.csv"));
  std::string row, video140;
  std::getline(rows, row);
  while (std::getline(rows, row)) {
    std::istringstream fields(row);
    std::string f[6];
    for (auto& field : f) std::getline(fields, field, ',');
    const int refresh = std::stoi(f[0]);
    if (refresh == 0 || refresh % 70 != 0) continue;
    if (refresh == 140) video140 = f[4];
    // The check at 140 says what another build would have shown.
    recording += f[0] + " check " + f[3] + " " + (refresh == 140 ? "0badf00d" : f[4]) + " " + f[5] + "\n";
  }
  ASSERT_FALSE(video140.empty());
  folder.write("walk.keys", recording);

  const GameRun run = runWindowGame(
      folder, "HOME=" + folder.path().string(),
      "--resume " + (folder / "walk.keys").string() + " --record " + (folder / "resumed.keys").string(),
      VELMORA_DATA_DIR);
  EXPECT_EQ(run.status, 4);
  EXPECT_EQ(run.err, "velmora: resuming " + (folder / "walk.keys").string() +
                         "\nvelmora: the resumed session diverged at refresh 140 (video " + video140 +
                         ", recorded 0badf00d)\n");
  KeyScript resumed;
  std::string error;
  ASSERT_TRUE(parseKeyScript(readWholeFile(folder / "resumed.keys"), resumed, error)) << error;
  ASSERT_EQ(resumed.checks.size(), 2u);  // 70, and 140 as this build showed it
  EXPECT_EQ(resumed.checks[1].refresh, 140);
  char shown[9];
  std::snprintf(shown, sizeof shown, "%08x", resumed.checks[1].videoCrc);
  EXPECT_EQ(shown, video140);
  EXPECT_EQ(resumed.calendar, (std::vector<std::int64_t>{7, 7}));
  EXPECT_EQ(resumed.endUs, refreshStartUs(140));
}

// Sessions recorded by default: the last five kept, the newest resumed by
// --resume alone and recorded again, whole.
TEST(WindowSessions, TheNewestOfTheKeptSessionsIsResumed) {
  TemporaryFolder folder;
  const std::string path = folder.path().string();
  const std::string home = "HOME=/ XDG_STATE_HOME=" + path + "/state";
  const std::filesystem::path sessions = folder / "state" / "velmora" / "sessions";
  auto listed = [&] {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(sessions))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  };
  std::filesystem::create_directories(sessions);
  folder.write("state/velmora/sessions/notes.txt", "mine\n");
  // Without data each session is start-up and the fatal end.
  for (int i = 0; i < 7; ++i) ASSERT_EQ(runWindowGame(folder, home, "", path).status, 1);
  std::vector<std::string> names = listed();
  ASSERT_EQ(names.size(), 6u);  // five sessions and the notes
  EXPECT_EQ(names.front(), "notes.txt");

  std::string newest;
  for (const std::string& session : velmora::sessions::list(sessions.string())) newest = session;
  const GameRun resumed = runWindowGame(folder, home, "--resume", path);
  EXPECT_EQ(resumed.status, 1);  // the session's own end, replayed
  EXPECT_EQ(resumed.err, "velmora: resuming " + newest + "\n");
  KeyScript before, after;
  std::string error;
  ASSERT_TRUE(parseKeyScript(readWholeFile(newest), before, error)) << error;
  const std::vector<std::string> recorded = velmora::sessions::list(sessions.string());
  ASSERT_EQ(recorded.size(), 5u);
  ASSERT_NE(recorded.back(), newest);
  ASSERT_TRUE(parseKeyScript(readWholeFile(recorded.back()), after, error)) << error;
  ASSERT_EQ(before.calendar.size(), 1u);  // read once before the data was missed
  EXPECT_EQ(after.calendar, before.calendar);
  EXPECT_EQ(after.endUs, before.endUs);
}

}  // namespace
}  // namespace velmora

namespace velmora {
namespace {

// A session that began at a map resumes from there, its start checked as
// --map and --at are; its new recording begins with the same start.
TEST(WindowSessions, ASessionThatBeganAtAMapResumesThere) {
  TemporaryFolder folder;
  const std::string path = folder.path().string();
  const std::string home = "HOME=" + path;
  folder.write("walled.keys", "start maps.001 20,10\n");
  const GameRun walled =
      runWindowGame(folder, home, "--resume " + path + "/walled.keys --no-record", VELMORA_DATA_DIR);
  EXPECT_EQ(walled.status, 2);
  EXPECT_EQ(walled.err, "velmora: " + path +
                            "/walled.keys: --map maps.001: the cell 20,10 is blocking ground (tile 99)\n");
  const GameRun both =
      runWindowGame(folder, home, "--resume " + path + "/walled.keys --map maps.003", VELMORA_DATA_DIR);
  EXPECT_EQ(both.status, 2);
  EXPECT_EQ(both.err, "velmora: --map: a resumed session goes on where it was, not at another map\n");

  // Esc on the map and Space through the goodbye: the replay plays the game
  // to its own end, as the runner does.
  folder.write("cave.keys",
               "start maps.005 21,37\nrepeat off\n0us calendar 9\n60 bytes 01\n64 bytes 81\n200 bytes "
               "39\n204 bytes b9\n"
               "400 bytes 39\n404 bytes b9\n600 bytes 39\n604 bytes b9\n");
  const auto expected = runHeadless(
      folder.path(), {"--data", VELMORA_DATA_DIR, "--keys", path + "/cave.keys", "--max-refreshes", "2000"});
  ASSERT_EQ(expected.status, 0) << expected.err;
  const GameRun resumed = runWindowGame(
      folder, home, "--resume " + path + "/cave.keys --record " + path + "/again.keys", VELMORA_DATA_DIR);
  EXPECT_EQ(resumed.status, 0) << resumed.err;
  EXPECT_EQ(readWholeFile(folder / "out"), expected.out);
  KeyScript again;
  std::string error;
  ASSERT_TRUE(parseKeyScript(readWholeFile(folder / "again.keys"), again, error)) << error;
  EXPECT_TRUE(again.hasStart);
  EXPECT_EQ(again.startMap, "maps.005");
  EXPECT_EQ(again.startColumn, 21);
  EXPECT_EQ(again.startRow, 37);
}

}  // namespace
}  // namespace velmora
