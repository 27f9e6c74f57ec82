// The window's session recordings: what the recorder writes reads back as the
// same session, it writes only where a file belongs, and the state folder
// keeps the newest sessions and nothing of anyone else's.
#include "sessions/session_recorder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "sessions/key_script.h"
#include "support/run_program.h"
#include "support/scratch_nodes.h"
#include "support/temporary_folder.h"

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
  ASSERT_TRUE(recorder.open(path, false, "# Velmora test session\nstart village 3,4\n", error)) << error;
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
    EXPECT_FALSE(recorder.open(c.path, c.exclusive, "# x\n", error)) << c.path;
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
    const bool opened = recorder.open(path, true, "# x\n", error);
    ::umask(before);
    ASSERT_TRUE(opened) << error;
    struct stat status;
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, c.mode) << "under umask 0" << std::oct << c.umask;
  }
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

TEST(Sessions, PruningKeepsTheNewestAndLeavesOthersFiles) {
  TemporaryFolder folder;
  const char* ours[] = {
      "session-20261224-142639-2.keys", "session-20251224-000000.keys", "session-20261224-142639.keys",
      "session-20261224-150000.keys",   "session-20261101-080000.keys", "session-20261224-142639-10.keys",
      "session-20261224-142639-3.keys",
  };
  for (const char* name : ours) folder.write(name, "");
  folder.write("notes.txt", "mine\n");
  folder.write("session-old.keys", "mine\n");
  std::filesystem::create_directory(folder / "session-20200101-000000.keys");  // not a file
  sessions::prune(folder.path().string(), 5);

  std::vector<std::string> kept;
  for (const std::string& path : sessions::list(folder.path().string()))
    kept.push_back(std::filesystem::path(path).filename().string());
  // Oldest first; two in the same second come in the order they were made.
  EXPECT_EQ(kept,
            (std::vector<std::string>{"session-20261224-142639.keys", "session-20261224-142639-2.keys",
                                      "session-20261224-142639-3.keys", "session-20261224-142639-10.keys",
                                      "session-20261224-150000.keys"}));
  EXPECT_FALSE(std::filesystem::exists(folder / "session-20251224-000000.keys"));
  EXPECT_EQ(readWholeFile(folder / "notes.txt"), "mine\n");
  EXPECT_EQ(readWholeFile(folder / "session-old.keys"), "mine\n");
  EXPECT_TRUE(std::filesystem::is_directory(folder / "session-20200101-000000.keys"));
}

}  // namespace
}  // namespace velmora
