// The window game's session options, on SDL's dummy driver (no X server): a
// recording that cannot be resumed or written is refused before the game
// starts, a state folder that cannot be written costs only the recording, and
// a resumed session that no longer plays as recorded stops at the refresh
// where it diverged and records nothing.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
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
                                             "bytes, close, calendar, check or end\n"},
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

// A recording of the walk as the window writes one, from the runner's trace,
// whose check at 140 says what another build would have shown. Its video sum
// at 140 as this build shows it goes into video140.
std::string walkThatDiverges(const TemporaryFolder& folder, std::string& video140) {
  const auto traced =
      runHeadless(folder.path(), {"--data", VELMORA_DATA_DIR, "--keys",
                                  VELMORA_TEST_SCRIPTS "/village_walk.keys", "--seed", "7", "--no-key-repeat",
                                  "--max-refreshes", "300", "--trace", (folder / "walk.csv").string()});
  EXPECT_EQ(traced.status, 124) << traced.err;
  std::string recording = "# Velmora test session\nrepeat off\n0us calendar 7\n500000us calendar 7\n" +
                          readWholeFile(VELMORA_TEST_SCRIPTS "/village_walk.keys");
  std::istringstream rows(readWholeFile(folder / "walk.csv"));
  std::string row;
  std::getline(rows, row);
  while (std::getline(rows, row)) {
    std::istringstream fields(row);
    std::string f[6];
    for (auto& field : f) std::getline(fields, field, ',');
    const int refresh = std::stoi(f[0]);
    if (refresh == 0 || refresh % 70 != 0) continue;
    if (refresh == 140) video140 = f[4];
    recording += f[0] + " check " + f[3] + " " + (refresh == 140 ? "0badf00d" : f[4]) + " " + f[5] + "\n";
  }
  std::filesystem::remove(folder / "walk.csv");
  return recording;
}

// Every name in a folder and what it holds, folders marked.
std::map<std::string, std::string> contentsOf(const std::filesystem::path& folder) {
  std::map<std::string, std::string> found;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    found[entry.path().filename().string()] =
        entry.is_regular_file() ? readWholeFile(entry.path()) : std::string("(not a file)");
  return found;
}

// A resumed session that no longer plays as recorded stops where it diverged
// and records nothing: not into --record's file (whose old contents stay),
// and not into the state folder, however often it is tried; the sessions
// kept there stay, the one resumed among them.
TEST(WindowSessions, AResumedSessionThatDivergesStopsThereAndRecordsNothing) {
  TemporaryFolder folder;
  std::string video140;
  const std::string recording = walkThatDiverges(folder, video140);
  ASSERT_FALSE(video140.empty());
  const std::filesystem::path sessions = folder / "state" / "velmora" / "sessions";
  std::filesystem::create_directories(sessions);
  for (int i = 1; i <= 4; ++i)
    folder.write("state/velmora/sessions/session-2026010" + std::to_string(i) + "-000000.keys",
                 "0us calendar 1\n" + std::to_string(i) + "us end\n");
  // The newest, resumed by --resume alone.
  folder.write("state/velmora/sessions/session-20260105-000000.keys", recording);
  folder.write("resumed.keys", "the player's\n");
  const std::string walk = (sessions / "session-20260105-000000.keys").string();
  const std::string home = "HOME=/ XDG_STATE_HOME=" + (folder / "state").string();
  const std::string diverged =
      "\nvelmora: the resumed session diverged at refresh 140 (video " + video140 + ", recorded 0badf00d)\n";
  const auto before = contentsOf(folder.path());
  const auto sessionsBefore = contentsOf(sessions);

  const GameRun named = runWindowGame(
      folder, home, "--resume " + walk + " --record " + (folder / "resumed.keys").string(), VELMORA_DATA_DIR);
  EXPECT_EQ(named.status, 4);
  EXPECT_EQ(named.err, "velmora: resuming " + walk + diverged);
  std::filesystem::remove(folder / "out");
  std::filesystem::remove(folder / "err");
  EXPECT_EQ(contentsOf(folder.path()), before);
  // More tries than sessions are kept.
  for (int attempt = 1; attempt <= 6; ++attempt) {
    const GameRun run = runWindowGame(folder, home, "--resume", VELMORA_DATA_DIR);
    EXPECT_EQ(run.status, 4) << "attempt " << attempt;
    EXPECT_EQ(run.err, "velmora: resuming " + walk + diverged) << "attempt " << attempt;
    EXPECT_EQ(contentsOf(sessions), sessionsBefore) << "attempt " << attempt;
  }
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
