// The window's session recordings: what the recorder writes reads back as the
// same session, it writes only where a file belongs and only whole lines, and
// the state folder keeps the newest sessions, the long ones, and nothing of
// anyone else's.
#include "sessions/session_recorder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "sessions/key_script.h"
#include "support/run_program.h"
#include "support/scratch_nodes.h"
#include "support/temporary_folder.h"
#include "support/tool_run.h"

namespace velmora {
namespace {

using testing::readWholeFile;
using testing::TemporaryFolder;

TEST(SessionRecorder, WritesASessionThatReadsBackTheSame) {
  TemporaryFolder folder;
  const std::string path = (folder / "s.keys").string();
  folder.write("s.keys", "an older session, longer than the new one\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n");
  SessionRecorder recorder;
  std::string error;
  ASSERT_TRUE(recorder.open(path, SessionRecorder::Placing::replace,
                            "# Velmora test session\nstart village 3,4\n", error))
      << error;
  recorder.calendar(0, 1798124799);
  std::uint8_t many[100];
  for (int i = 0; i < 100; ++i) many[i] = static_cast<std::uint8_t>(i * 3);
  recorder.bytes(500000, many, 100);  // more than one line holds
  recorder.check(70, true, 0x4d053005, 0x0000abcd);
  const std::uint8_t arrow[] = {0xE0, 0x48};
  recorder.bytes(998768, arrow, 2);
  recorder.check(140, false, 0, 0xffffffff);
  // Flushed as it goes: a crash now would leave everything so far.
  KeyScript script;
  ASSERT_TRUE(parseKeyScript(readWholeFile(path), script, error)) << error;
  EXPECT_EQ(script.checks.size(), 2u);
  recorder.close(2000000);
  ASSERT_TRUE(recorder.finish(2000010, error)) << error;

  const std::string text = readWholeFile(path);
  EXPECT_EQ(text.rfind("# Velmora test session\nstart village 3,4\nrepeat off\n", 0), 0u) << text;
  ASSERT_TRUE(parseKeyScript(text, script, error)) << error;
  EXPECT_FALSE(script.keyRepeat);
  EXPECT_EQ(script.startMap, "village");
  EXPECT_EQ(script.calendar, std::vector<std::int64_t>{1798124799});
  std::vector<std::uint8_t> bytesAtHalfASecond;
  for (const KeyEvent& event : script.events)
    if (event.timeUs == 500000)
      bytesAtHalfASecond.insert(bytesAtHalfASecond.end(), event.bytes.begin(), event.bytes.end());
  EXPECT_EQ(bytesAtHalfASecond, std::vector<std::uint8_t>(many, many + 100));
  ASSERT_EQ(script.checks.size(), 2u);
  EXPECT_EQ(script.checks[0].dacCrc, 0x0000abcdu);
  EXPECT_TRUE(script.checks[0].mode13h);
  EXPECT_FALSE(script.checks[1].mode13h);
  ASSERT_FALSE(script.events.empty());
  EXPECT_EQ(script.events.back().kind, KeyEventKind::close);
  EXPECT_EQ(script.events.back().timeUs, 2000000);
  EXPECT_EQ(script.endUs, 2000010);
}

TEST(SessionRecorder, RefusesWhatIsNoRegularFileAndAnExistingOneWhenExclusive) {
  TemporaryFolder folder;
  ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);
  std::filesystem::create_directory(folder / "folder");
  folder.write("taken.keys", "someone's\n");
  const std::string noDevice = testing::makeDeviceNode(folder / "device");
  struct Case {
    std::string path;
    bool exclusive;
    const char* fault;
  };
  std::vector<Case> cases = {
      {(folder / "fifo").string(), false, "is a FIFO, not a regular file"},
      {(folder / "folder").string(), false, "is a directory"},
      {(folder / "missing" / "s.keys").string(), false, "No such file or directory"},
      {(folder / "taken.keys").string(), true, "File exists"},
  };
  if (noDevice.empty()) cases.push_back({(folder / "device").string(), false, "is not a regular file"});
  for (const Case& c : cases) {
    SessionRecorder recorder;
    std::string error;
    EXPECT_FALSE(recorder.open(
        c.path, c.exclusive ? SessionRecorder::Placing::newName : SessionRecorder::Placing::replace, "# x\n",
        error))
        << c.path;
    EXPECT_EQ(error, c.path + ": " + c.fault);
    EXPECT_FALSE(recorder.isOpen());
  }
  EXPECT_EQ(readWholeFile(folder / "taken.keys"), "someone's\n");
  if (!noDevice.empty()) GTEST_SKIP() << noDevice;
}

// A recording gets the mode any new file of the user's gets.
TEST(SessionRecorder, ARecordingHasTheModeTheUmaskGives) {
  TemporaryFolder folder;
  struct Case {
    mode_t umask;
    mode_t mode;
  };
  for (const Case& c : {Case{022, 0644}, Case{077, 0600}, Case{002, 0664}}) {
    const std::string path = (folder / ("s-" + std::to_string(c.umask) + ".keys")).string();
    const mode_t before = ::umask(c.umask);
    std::string error;
    SessionRecorder recorder;
    const bool opened = recorder.open(path, SessionRecorder::Placing::newName, "# x\n", error);
    ::umask(before);
    ASSERT_TRUE(opened) << error;
    struct stat status;
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, c.mode) << "under umask 0" << std::oct << c.umask;
  }
}

// Everything in the folder: a recording that was refused, discarded or not
// yet in place leaves no name but its temporary one.
std::vector<std::string> folderNames(const TemporaryFolder& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Placed as the runner's outputs are: a link at the destination is replaced,
// never its target; a resumed session's recording is in place only once
// published, and a discarded one leaves the old file of its name as it was.
TEST(SessionRecorder, IsPlacedBesideItsDestinationAndRemovedWhenDiscarded) {
  using Placing = SessionRecorder::Placing;
  struct Case {
    const char* name;
    Placing placing;
    bool publish, discard;
    bool oldFileStays;  // the file at the destination before
  };
  const Case cases[] = {
      {"replace", Placing::replace, false, false, false},
      {"replace, then discarded", Placing::replace, false, true, false},
      {"later, published", Placing::replaceLater, true, false, false},
      {"later, discarded unpublished", Placing::replaceLater, false, true, true},
      {"later, finished unpublished", Placing::replaceLater, false, false, false},
  };
  for (const Case& c : cases) {
    for (const bool throughLink : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (throughLink ? ", through a link" : ""));
      TemporaryFolder folder;
      folder.write("old.keys", "the player's\n");
      if (throughLink)
        std::filesystem::create_symlink(folder / "old.keys", folder / "s.keys");
      else
        std::filesystem::copy_file(folder / "old.keys", folder / "s.keys");
      const std::string path = (folder / "s.keys").string();
      SessionRecorder recorder;
      std::string error;
      ASSERT_TRUE(recorder.open(path, c.placing, "# x\n", error)) << error;
      const bool placedAtOnce = c.placing != Placing::replaceLater;
      EXPECT_EQ(readWholeFile(path), placedAtOnce ? "# x\nrepeat off\n" : "the player's\n");
      EXPECT_EQ(folderNames(folder).size(), placedAtOnce ? 2u : 3u);  // old.keys, s.keys, the temporary one
      recorder.calendar(5, 77);
      if (c.publish) {
        EXPECT_TRUE(recorder.publish());
      }
      if (c.discard) {
        recorder.discard();
        EXPECT_FALSE(recorder.isOpen());
      } else {
        ASSERT_TRUE(recorder.finish(9, error)) << error;
        EXPECT_EQ(readWholeFile(path), "# x\nrepeat off\n5us calendar 77\n9us end\n");
        EXPECT_FALSE(std::filesystem::is_symlink(folder / "s.keys"));
      }
      // The link's target, or the old file itself, is never written through.
      EXPECT_EQ(readWholeFile(folder / "old.keys"), "the player's\n");
      const bool destinationStays = c.oldFileStays || !c.discard;
      EXPECT_EQ(std::filesystem::exists(std::filesystem::symlink_status(folder / "s.keys")),
                destinationStays);
      if (c.oldFileStays) {
        EXPECT_EQ(readWholeFile(path), "the player's\n");
      }
      EXPECT_EQ(folderNames(folder).size(), destinationStays ? 2u : 1u);
    }
  }
}

// A session's name is claimed only where nothing has it: a dangling link
// there counts, and is left as it was.
TEST(SessionRecorder, ANewNameIsTakenByAnythingThere) {
  TemporaryFolder folder;
  std::filesystem::create_symlink(folder / "nowhere", folder / "s.keys");
  SessionRecorder recorder;
  std::string error;
  EXPECT_FALSE(
      recorder.open((folder / "s.keys").string(), SessionRecorder::Placing::newName, "# x\n", error));
  EXPECT_TRUE(recorder.nameTaken());
  EXPECT_EQ(error, (folder / "s.keys").string() + ": File exists");
  EXPECT_EQ(folderNames(folder), std::vector<std::string>{"s.keys"});
  EXPECT_TRUE(std::filesystem::is_symlink(folder / "s.keys"));
  ASSERT_TRUE(recorder.open((folder / "t.keys").string(), SessionRecorder::Placing::newName, "# x\n", error));
  EXPECT_FALSE(recorder.nameTaken());
}

// What a recorder said (standard error, then "finish: FAULT") in a child whose
// files may not grow past a limit, as on a full disk, and how it ended: 0
// finished whole, 1 refused, 2 finished not whole.
struct LimitedRun {
  int exitCode;
  std::string said;
};

constexpr int linesRecorded = 40;

// One session's lines, the same with a limit or without one.
LimitedRun recordUnder(const TemporaryFolder& folder, const std::string& name, rlim_t limit) {
  const testing::ToolRun run =
      testing::runInChild(limit == RLIM_INFINITY ? 0 : static_cast<long>(limit), [&] {
        SessionRecorder recorder;
        std::string error;
        if (!recorder.open((folder / name).string(), SessionRecorder::Placing::replace,
                           "# Velmora test session\n", error)) {
          std::fprintf(stderr, "%s\n", error.c_str());
          return 1;
        }
        for (int i = 1; i <= linesRecorded; ++i) {
          const std::uint8_t key[] = {static_cast<std::uint8_t>(i)};
          recorder.bytes(i * 1000, key, 1);
          recorder.check(i * 70, true, 0x12345678u * i, 0x9abcdef0u);
        }
        const bool whole = recorder.finish(linesRecorded * 1000 + 1, error);
        if (!whole) std::fprintf(stderr, "finish: %s\n", error.c_str());
        return whole ? 0 : 2;
      });
  return {run.status, run.err};
}

// A full disk costs the rest of the recording, never a line of what came
// before, and never half a line: the file is what the same session without a
// limit wrote, up to a line's end. It is said once, as it happens.
TEST(SessionRecorder, AFullDiskEndsTheRecordingAtItsLastWholeLine) {
  TemporaryFolder folder;
  ASSERT_EQ(recordUnder(folder, "whole.keys", RLIM_INFINITY).exitCode, 0);
  const std::string whole = readWholeFile(folder / "whole.keys");
  const std::string path = (folder / "cut.keys").string();
  const std::string said =
      "velmora: " + path + ": File too large; the rest of this session is not recorded\n";
  // Limits that fall inside a line, on a line's end, and inside the end line.
  for (const rlim_t limit : {rlim_t{200}, rlim_t{whole.find('\n', 300) + 1}, rlim_t{whole.size() - 3}}) {
    SCOPED_TRACE("limit " + std::to_string(limit));
    const LimitedRun run = recordUnder(folder, "cut.keys", limit);
    const std::string cut = readWholeFile(path);
    ASSERT_FALSE(cut.empty());
    EXPECT_LE(cut.size(), limit);
    EXPECT_EQ(cut.back(), '\n');
    EXPECT_EQ(whole.compare(0, cut.size(), cut), 0) << cut;
    EXPECT_EQ(run.exitCode, 2);
    // Said once as it happened; the end line's own failure is the caller's
    // to say.
    EXPECT_EQ(run.said, (limit == whole.size() - 3 ? "" : said) + "finish: " + path + ": File too large\n");
    KeyScript script;
    std::string error;
    EXPECT_TRUE(parseKeyScript(cut, script, error)) << error;
  }
  // A limit the first lines cannot fit in: no recording, and no file left.
  const LimitedRun refused = recordUnder(folder, "none.keys", 10);
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_EQ(refused.said, (folder / "none.keys").string() + ": File too large\n");
  std::vector<std::string> left;
  for (const std::string& name : folderNames(folder))
    if (name.find("none.keys") != std::string::npos) left.push_back(name);
  EXPECT_TRUE(left.empty()) << ::testing::PrintToString(left);
}

TEST(Sessions, NamesSortInTimeAndOnlyOursAreTaken) {
  const std::time_t began = 1798124799;  // 2026-12-24 15:06:39 UTC
  EXPECT_EQ(sessions::fileName(began, 1), "session-20261224-150639.keys");
  EXPECT_EQ(sessions::fileName(began, 2), "session-20261224-150639-2.keys");
  struct Case {
    const char* name;
    bool ours;
  };
  const Case cases[] = {
      {"session-20261224-142639.keys", true},     {"session-20261224-142639-2.keys", true},
      {"session-20261224-142639-99.keys", true},  {"session-20261224-142639-1.keys", false},
      {"session-20261224-142639-02.keys", false}, {"session-20261224-142639-100.keys", false},
      {"session-20261224-142639.keys~", false},   {"session-2026124-142639.keys", false},
      {"session-20261224_142639.keys", false},    {"session-20261224-142639.txt", false},
      {"my-session-20261224-142639.keys", false}, {"notes.keys", false},
  };
  for (const Case& c : cases) {
    std::string key;
    EXPECT_EQ(sessions::parseFileName(c.name, key), c.ours) << c.name;
  }
  std::string first, second, later;
  ASSERT_TRUE(sessions::parseFileName("session-20261224-142639.keys", first));
  ASSERT_TRUE(sessions::parseFileName("session-20261224-142639-2.keys", second));
  ASSERT_TRUE(sessions::parseFileName("session-20261224-142640.keys", later));
  EXPECT_LT(first, second);
  EXPECT_LT(second, later);
}

// A session file written at a given second, whatever its name says.
void writeSession(const TemporaryFolder& folder, const std::string& name, const std::string& text,
                  std::time_t writtenAt) {
  folder.write(name, text);
  const timespec times[2] = {{writtenAt, 0}, {writtenAt, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, (folder / name).c_str(), times, 0), 0) << name;
}

std::string playedFor(std::int64_t us) {
  return "# Velmora test session\nrepeat off\n0us calendar 1\n70 check text 00000000 00000000\n" +
         std::to_string(us) + "us end\n";
}

std::vector<std::string> namesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const std::string& path : sessions::list(folder))
    names.push_back(std::filesystem::path(path).filename().string());
  return names;
}

TEST(Sessions, AreListedInTheOrderTheyWereWrittenThenByName) {
  TemporaryFolder folder;
  const std::time_t day = 1798124799;
  // The names say one order, the writing another; one second written twice.
  writeSession(folder, "session-20991231-235959.keys", "", day);
  writeSession(folder, "session-20261224-142639-10.keys", "", day + 60);
  writeSession(folder, "session-20261224-142639-3.keys", "", day + 60);
  writeSession(folder, "session-20200101-000000.keys", "", day + 120);
  folder.write("notes.txt", "mine\n");
  std::filesystem::create_directory(folder / "session-20200101-000001.keys");  // not a file
  EXPECT_EQ(namesIn(folder.path().string()),
            (std::vector<std::string>{"session-20991231-235959.keys", "session-20261224-142639-3.keys",
                                      "session-20261224-142639-10.keys", "session-20200101-000000.keys"}));
}

TEST(Sessions, PlayTimeIsTheLatestWholeLinesTime) {
  TemporaryFolder folder;
  struct Case {
    const char* name;
    std::string text;
    bool measured;
    std::int64_t us;
  };
  const Case cases[] = {
      {"ended", playedFor(4000000), true, 4000000},
      {"crashed after a check", "repeat off\n0us calendar 1\n140 check 13h 00000000 00000000\n", true,
       refreshStartUs(140)},
      {"cut mid-line", "repeat off\n0us calendar 1\n900000us bytes 1c\n9000000us by", true, 900000},
      {"empty", "", true, -1},
      {"not a recording", "this is not\na recording\n", false, 0},
  };
  for (const Case& c : cases) {
    folder.write("s.keys", c.text);
    std::int64_t us = 0;
    EXPECT_EQ(sessions::playTimeUs((folder / "s.keys").string(), us), c.measured) << c.name;
    if (c.measured) {
      EXPECT_EQ(us, c.us) << c.name;
    }
  }
}

// The keeping rule at a session's end: the newest five by their writing, and
// nothing the player could miss: the session just recorded, the one it
// resumed, any that played longer than it, any that cannot be measured.
TEST(Sessions, PruningKeepsTheNewestWrittenAndSparesWhatThePlayerWouldMiss) {
  TemporaryFolder folder;
  const std::time_t day = 1798124799;
  const std::int64_t newUs = 3000000;
  struct Case {
    const char* name;
    std::string text;
    std::time_t writtenAt;
    bool kept;
  };
  const Case cases[] = {
      // Named in the future, written long ago, short: pushed out.
      {"session-20991231-235959.keys", playedFor(1000000), day + 10, false},
      {"session-20991231-235959-2.keys", playedFor(1000000), day + 11, false},
      {"session-20200101-000000.keys", playedFor(3600000000), day + 5, true},  // longer
      {"session-20210101-000000.keys", playedFor(2000000), day + 6, true},     // the one resumed
      {"session-20220101-000000.keys", "not a recording\n", day + 7, true},
      {"session-20230101-000000.keys", playedFor(newUs), day + 8, false},  // as long, no longer
      // Long once, but only its cut last line said so.
      {"session-20240101-000000.keys", playedFor(2000000) + "9000000us by", day + 9, false},
      // Old names, written last: the newest five.
      {"session-20000101-000001.keys", playedFor(1), day + 50, true},
      {"session-20000101-000002.keys", playedFor(1), day + 51, true},
      {"session-20000101-000003.keys", playedFor(1), day + 52, true},
      {"session-20000101-000004.keys", playedFor(1), day + 53, true},
      // The new session, its clock wrong: still its own.
      {"session-20261224-150639.keys", playedFor(newUs), day, true},
      {"session-20000101-000005.keys", playedFor(1), day + 54, true},
  };
  for (const Case& c : cases) writeSession(folder, c.name, c.text, c.writtenAt);
  folder.write("notes.txt", "mine\n");
  folder.write("session-old.keys", "mine\n");
  const std::string resumed = (folder / "session-20210101-000000.keys").string();
  sessions::prune(folder.path().string(), 5, newUs,
                  {(folder / "session-20261224-150639.keys").string(), resumed});

  for (const Case& c : cases) EXPECT_EQ(std::filesystem::exists(folder / c.name), c.kept) << c.name;
  EXPECT_EQ(readWholeFile(folder / "notes.txt"), "mine\n");
  EXPECT_EQ(readWholeFile(folder / "session-old.keys"), "mine\n");
}

}  // namespace
}  // namespace velmora
