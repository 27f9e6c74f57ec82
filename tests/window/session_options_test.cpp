// The window game's session options, on SDL's dummy driver (no X server): a
// recording that cannot be resumed or written is refused before the game
// starts, a state folder that cannot be written costs only the recording, and
// a resumed session that no longer plays as recorded stops at the refresh
// where it diverged and records nothing.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "platform/refresh_clock.h"
#include "sessions/key_script.h"
#include "sessions/recorded_data.h"
#include "sessions/session_recorder.h"
#include "support/run_program.h"
#include "world/map_file_layout.h"

namespace velmora {
namespace {

using testing::readWholeFile;
using testing::runHeadless;
using testing::TemporaryFolder;

struct GameRun {
  int status;
  std::string err;
};

// velmora with only the given environment, in folder, for at most 20 s. With
// fileSizeLimit no file it writes may grow past that many bytes, as on a full
// disk; its standard output and error then go through pipes, which the limit
// does not reach. SIGXFSZ is left to the game.
GameRun runWindowGame(const TemporaryFolder& folder, const std::string& environment,
                      const std::string& arguments, const std::string& in, long fileSizeLimit = 0,
                      int closeAfterSeconds = 0) {
  const std::string out = (folder / "out").string(), err = (folder / "err").string();
  // SIGTERM reaches the game as its close button does.
  const std::string timeout = closeAfterSeconds > 0
                                  ? "timeout --preserve-status -s TERM " + std::to_string(closeAfterSeconds)
                                  : "timeout 20";
  const std::string game = timeout + " env -i SDL_VIDEODRIVER=dummy " + environment +
                           (fileSizeLimit > 0 ? " prlimit --fsize=" + std::to_string(fileSizeLimit) : "") +
                           " '" + VELMORA_WINDOW_GAME + "' " + arguments;
  if (fileSizeLimit <= 0) {
    const int raw = std::system(("cd '" + in + "' && " + game + " >'" + out + "' 2>'" + err + "'").c_str());
    EXPECT_TRUE(WIFEXITED(raw));
    return {WEXITSTATUS(raw), readWholeFile(folder / "err")};
  }
  const std::string status = (folder / "status").string();
  const int raw = std::system(("cd '" + in + "' && ( ( " + game + "; echo $? >'" + status + "' ) | cat >'" +
                               out + "' ) 2>&1 | cat >'" + err + "'")
                                  .c_str());
  EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0);
  const int exitStatus = std::stoi("0" + readWholeFile(status));
  std::filesystem::remove(status);
  return {exitStatus, readWholeFile(folder / "err")};
}

TEST(WindowSessions, RefusesWhatCannotBeResumedOrWrittenBeforeTheGameStarts) {
  TemporaryFolder folder;
  folder.write("bad.keys", "10 down Space\n10 press Space\n");
  folder.write("a-file", "");
  // A data folder of one map, for the start lines that no longer serve.
  folder.write("gone.keys", "# a session\nstart maps.009 15,16\n");
  folder.write("edge.keys", "start maps.001 229,20\n");
  folder.write("long.keys", "# a session\nversion 0.40a\n363600000ms down Esc\n");
  std::filesystem::create_directory(folder / "data");
  folder.write("data/maps.001", "");
  std::filesystem::resize_file(folder / "data/maps.001", mapFileBytes);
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
      {"--data data --resume " + path + "/gone.keys",
       "velmora: " + path +
           "/gone.keys: line 2: start maps.009: no such file (the data folder has maps.001)\n"},
      {"--data data --resume " + path + "/edge.keys",
       "velmora: " + path +
           "/edge.keys: line 1: start maps.001: the cell 229,20 is outside columns 10..228 and rows 7..193, "
           "where the hero can stand\n"},
      {"--resume " + path + "/long.keys",
       "velmora: " + path +
           "/long.keys: goes on for 101 hours of play; a session of at most 100 hours "
           "resumes\n"},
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
  EXPECT_EQ(walled.err,
            "velmora: " + path +
                "/walled.keys: line 1: start maps.001: the cell 20,10 is blocking ground (tile 99)\n");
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

namespace velmora {
namespace {

// The names in a folder the game left under a temporary name.
std::vector<std::string> temporaryFiles(const std::filesystem::path& folder) {
  std::vector<std::string> found;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().filename().string().front() == '.') found.push_back(entry.path().filename().string());
  return found;
}

// Esc on the map after a long look round, Space through the goodbye: a replay
// that plays the game to its own end, its recording a few hundred lines.
constexpr const char* longCaveKeys =
    "start maps.005 21,37\nrepeat off\n0us calendar 9\n3060 bytes 01\n3064 bytes 81\n3200 bytes 39\n"
    "3204 bytes b9\n3400 bytes 39\n3404 bytes b9\n3600 bytes 39\n3604 bytes b9\n";

// --record FILE follows the runner's rules for an output: a link there is
// replaced, not written through; a full disk is one line and costs the rest
// of the recording (whole lines kept), the game plays to its own end and
// banner, and the exit status says the file is not whole; a recording that
// cannot even begin is refused and leaves nothing.
TEST(WindowSessions, ARecordingThePlayerNamedIsAnOutputAsTheRunnersAre) {
  TemporaryFolder folder;
  const std::string path = folder.path().string();
  folder.write("cave.keys", longCaveKeys);
  const auto expected = runHeadless(
      folder.path(), {"--data", VELMORA_DATA_DIR, "--keys", path + "/cave.keys", "--max-refreshes", "5000"});
  ASSERT_EQ(expected.status, 0) << expected.err;
  const std::string arguments = "--resume " + path + "/cave.keys --record " + path + "/again.keys";
  const std::string resuming = "velmora: resuming " + path + "/cave.keys\n";
  const GameRun plain = runWindowGame(folder, "HOME=" + path, arguments, VELMORA_DATA_DIR);
  ASSERT_EQ(plain.status, 0) << plain.err;
  const std::string whole = readWholeFile(folder / "again.keys");
  ASSERT_GT(whole.size(), 1000u);
  ASSERT_LT(expected.out.size(), 1000u);  // the banner fits under the limits below

  struct Case {
    const char* name;
    bool throughLink;
    long limit;
    int status;
    std::string err;  // after the resuming line
    bool recorded;
  };
  const std::string again = path + "/again.keys";
  const Case cases[] = {
      {"through a link", true, 0, 0, "", true},
      {"full disk while replaying", false, 1000, 3,
       "velmora: " + again + ": File too large; the rest of this session is not recorded\n", true},
      {"full disk at the end line", false, static_cast<long>(whole.size()) - 3, 3,
       "velmora: " + again + ": File too large; this session's recording is not whole\n", true},
      {"full disk before the first line", false, 20, 2, "velmora: " + again + ": File too large\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(folder / "again.keys");
    folder.write("target.keys", "the player's\n");
    if (c.throughLink) std::filesystem::create_symlink(folder / "target.keys", folder / "again.keys");
    const GameRun run = runWindowGame(folder, "HOME=" + path, arguments, VELMORA_DATA_DIR, c.limit);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.err, resuming + c.err);
    // A line said after the banner, which does not end its own, starts a
    // line of its own.
    const bool saidAtTheEnd = c.err.find("not whole") != std::string::npos;
    if (c.status != 2) {
      EXPECT_EQ(readWholeFile(folder / "out"), expected.out + (saidAtTheEnd ? "\n" : ""));
    }
    EXPECT_EQ(readWholeFile(folder / "target.keys"), "the player's\n");
    EXPECT_TRUE(temporaryFiles(folder.path()).empty())
        << ::testing::PrintToString(temporaryFiles(folder.path()));
    const auto status = std::filesystem::symlink_status(folder / "again.keys");
    ASSERT_EQ(std::filesystem::is_regular_file(status), c.recorded);
    if (!c.recorded) continue;
    const std::string recorded = readWholeFile(folder / "again.keys");
    if (c.limit == 0) {
      EXPECT_EQ(recorded, whole);
      continue;
    }
    // What a full disk leaves is the recording up to a line's end.
    EXPECT_LE(recorded.size(), static_cast<std::size_t>(c.limit));
    ASSERT_FALSE(recorded.empty());
    EXPECT_EQ(recorded.back(), '\n');
    EXPECT_EQ(whole.compare(0, recorded.size(), recorded), 0) << recorded;
  }
}

// The recording by default on a full disk is one line; the game plays on
// (here to its fatal end without data) and leaves no file in the folder.
TEST(WindowSessions, ADefaultRecordingOnAFullDiskIsOneLine) {
  TemporaryFolder folder;
  const std::string path = folder.path().string();
  const std::filesystem::path sessions = folder / "state" / "velmora" / "sessions";
  std::filesystem::create_directories(sessions);
  const GameRun run = runWindowGame(folder, "HOME=/ XDG_STATE_HOME=" + path + "/state", "", path, 20);
  EXPECT_EQ(run.status, 1);
  const std::regex said("velmora: " + sessions.string() +
                        "/session-[0-9]{8}-[0-9]{6}\\.keys: File too large; this session is not recorded\n");
  EXPECT_TRUE(std::regex_match(run.err, said)) << run.err;
  EXPECT_TRUE(std::filesystem::is_empty(sessions));
}

// Anything at this second's session name, a dangling link too, sends the
// session to the next name, and is left as it was.
TEST(WindowSessions, ATakenSessionNameSendsTheSessionToTheNext) {
  TemporaryFolder folder;
  const std::string path = folder.path().string();
  const std::filesystem::path sessions = folder / "state" / "velmora" / "sessions";
  std::filesystem::create_directories(sessions);
  // Every second the game may start in.
  const std::time_t now = std::time(nullptr);
  for (std::time_t second = now; second < now + 10; ++second)
    std::filesystem::create_symlink(folder / "nowhere", sessions / velmora::sessions::fileName(second, 1));
  const GameRun run = runWindowGame(folder, "HOME=/ XDG_STATE_HOME=" + path + "/state", "", path);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "");
  const std::vector<std::string> recorded = velmora::sessions::list(sessions.string());
  ASSERT_EQ(recorded.size(), 1u);
  EXPECT_NE(recorded[0].find("-2.keys"), std::string::npos) << recorded[0];
  int links = 0;
  for (const auto& entry : std::filesystem::directory_iterator(sessions)) links += entry.is_symlink();
  EXPECT_EQ(links, 10);
}

// The keeping rule at the end of each session: short sessions push out short
// ones, by when they were played whatever their names say, and never the
// player's long session or the one just recorded.
TEST(WindowSessions, ALongSessionOutlastsShortOnesAndNamesDoNotCount) {
  TemporaryFolder folder;
  const std::string path = folder.path().string();
  const std::filesystem::path sessions = folder / "state" / "velmora" / "sessions";
  std::filesystem::create_directories(sessions);
  const std::string longName = "session-20000101-000000.keys";
  folder.write("state/velmora/sessions/" + longName, "0us calendar 1\n3600000000us end\n");
  const std::filesystem::file_time_type longAgo =
      std::filesystem::last_write_time(sessions / longName) - std::chrono::hours(24 * 365);
  std::filesystem::last_write_time(sessions / longName, longAgo);
  // Named for a time to come, written now: older than any session after them.
  std::vector<std::string> future;
  for (int i = 1; i <= 5; ++i) {
    future.push_back("session-2099123" + std::to_string(i) + "-000000.keys");
    folder.write("state/velmora/sessions/" + future.back(), "");
  }
  const std::string home = "HOME=/ XDG_STATE_HOME=" + path + "/state";
  std::vector<std::string> written = future;  // oldest first, the long one aside
  for (int run = 1; run <= 6; ++run) {
    std::set<std::string> before;
    for (const auto& entry : std::filesystem::directory_iterator(sessions))
      before.insert(entry.path().filename().string());
    ASSERT_EQ(runWindowGame(folder, home, "", path).status, 1);
    std::set<std::string> kept;
    std::string made;
    for (const auto& entry : std::filesystem::directory_iterator(sessions)) {
      kept.insert(entry.path().filename().string());
      if (before.count(entry.path().filename().string()) == 0) made = entry.path().filename().string();
    }
    ASSERT_FALSE(made.empty()) << "run " << run << " recorded nothing";
    written.push_back(made);
    // The five written last, and the long one besides.
    std::set<std::string> expected(written.end() - 5, written.end());
    expected.insert(longName);
    EXPECT_EQ(kept, expected) << "after run " << run;
  }
}

}  // namespace
}  // namespace velmora

namespace velmora {
namespace {

// Esc on the map ends the game for good, as it always did; but its session,
// resumed, stands just before that Esc: the hero on the map, nothing of the
// goodbye shown, and what follows is the player's again.
TEST(WindowSessions, ASessionEndedByTheGoodbyeResumesJustBeforeTheKeyThatBeganIt) {
  TemporaryFolder folder;
  const std::string path = folder.path().string();
  const std::string home = "HOME=" + path;
  // Recorded before sessions noted their ending: its resume plays to the end,
  // and the new recording notes where the ending began.
  folder.write("cave.keys",
               "start maps.005 21,37\nrepeat off\n0us calendar 9\n60 bytes 01\n64 bytes 81\n200 bytes 39\n"
               "204 bytes b9\n400 bytes 39\n404 bytes b9\n600 bytes 39\n604 bytes b9\n");
  const GameRun ended = runWindowGame(
      folder, home, "--resume " + path + "/cave.keys --record " + path + "/ended.keys", VELMORA_DATA_DIR);
  ASSERT_EQ(ended.status, 0) << ended.err;
  KeyScript recorded;
  std::string error;
  ASSERT_TRUE(readKeyScript(path + "/ended.keys", recorded, error)) << error;
  EXPECT_EQ(recorded.endingUs, refreshStartUs(60));
  EXPECT_EQ(recorded.version, "0.40a");
  std::vector<std::string> noted;
  for (const auto& file : recorded.dataFiles) noted.push_back(file.name);
  EXPECT_EQ(noted, (std::vector<std::string>{"items.dat", "maps.005"}));  // no title: no intro.tdx

  const GameRun resumed =
      runWindowGame(folder, home, "--resume " + path + "/ended.keys --record " + path + "/again.keys",
                    VELMORA_DATA_DIR, 0, 3);
  EXPECT_EQ(resumed.status, 0);  // closed, not ended
  EXPECT_EQ(resumed.err, "velmora: resuming " + path +
                             "/ended.keys, to just before the key that began the game's goodbye\n");
  KeyScript again;
  ASSERT_TRUE(readKeyScript(path + "/again.keys", again, error)) << error;
  EXPECT_EQ(again.endingUs, -1);
  for (const KeyEvent& event : again.events)
    EXPECT_EQ(event.kind, KeyEventKind::close)
        << "line " << event.line << ": nothing before the Esc was held";
  ASSERT_GT(again.endUs, refreshStartUs(100));
  // The map as it stood without the Esc: the same frame as a run that never
  // pressed it.
  folder.write("stay.keys", "start maps.005 21,37\n0us calendar 9\n");
  for (const char* run : {"again", "stay"}) {
    const auto snap =
        runHeadless(folder.path(), {"--data", VELMORA_DATA_DIR, "--keys", path + "/" + run + ".keys",
                                    "--max-refreshes", "101", "--snap", "100=" + path + "/" + run + ".png"});
    EXPECT_EQ(snap.status, 124) << snap.err;
  }
  EXPECT_EQ(readWholeFile(folder / "again.png"), readWholeFile(folder / "stay.png"));
}

// What a recording depended on is compared before anything replays: a
// changed or missing data file and another version are each said in a line,
// by the window and by the runner alike; a replay that still plays as
// recorded goes on.
TEST(WindowSessions, AResumeSaysWhichDataFileChangedBeforeReplaying) {
  TemporaryFolder folder;
  const std::string path = folder.path().string();
  std::filesystem::copy(VELMORA_DATA_DIR, folder / "data");
  const std::string maps005 = readWholeFile(folder / "data/maps.005");
  struct Case {
    const char* name;
    std::string recordedLines;
    std::string said;  // after "PROGRAM: "
  };
  const std::string start = "start maps.005 21,37\nrepeat off\n0us calendar 9\n";
  const Case cases[] = {
      {"a data file as it was",
       "version 0.40a\ndata maps.005 " + std::to_string(maps005.size()) + " " +
           [&] {
             char crc[9];
             DataDigest digest;
             EXPECT_TRUE(digestFile((folder / "data/maps.005").c_str(), digest));
             std::snprintf(crc, sizeof crc, "%08x", digest.crc);
             return std::string(crc);
           }() +
           "\n",
       ""},
      {"a changed data file",
       "version 0.40a\ndata maps.005 " + std::to_string(maps005.size()) + " 0badf00d\n",
       "maps.005 has changed since this session was recorded\n"},
      {"a file gone", "version 0.40a\ndata maps.077 10 00000000\n",
       "maps.077 is missing or cannot be read; this session was recorded with it\n"},
      {"another version", "version 0.39\n",
       "this session was recorded by version 0.39 of the game; this is 0.40a\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    folder.write("old.keys", start + c.recordedLines + "100 bytes 39\n");
    const auto replayed = runHeadless(
        folder.path(), {"--data", "data", "--keys", path + "/old.keys", "--max-refreshes", "200"});
    EXPECT_EQ(replayed.status, 124);
    auto prefixed = [](const std::string& lines, const std::string& program) {
      std::string out;
      for (std::size_t at = 0; at < lines.size();) {
        const std::size_t end = lines.find('\n', at);
        out += program + ": " + lines.substr(at, end + 1 - at);
        at = end + 1;
      }
      return out;
    };
    EXPECT_EQ(replayed.err, prefixed(c.said, "velmora-headless") + "headless: stopped after 200 refreshes\n");
    const GameRun resumed = runWindowGame(
        folder, "HOME=" + path, "--data data --resume " + path + "/old.keys --no-record", path, 0, 2);
    EXPECT_EQ(resumed.status, 0);
    EXPECT_EQ(resumed.err, "velmora: resuming " + path + "/old.keys\n" + prefixed(c.said, "velmora"));
  }
}

}  // namespace
}  // namespace velmora
