// Inputs that are not regular files are refused at once, and outputs appear
// whole or not at all.
#include "platform/files.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "support/scratch_nodes.h"
#include "support/temporary_folder.h"

namespace velmora::files {
namespace {

namespace fs = std::filesystem;

// A file size limit stands in for a full disk while it lives: writes past
// 1,000 bytes fail with EFBIG instead of raising SIGXFSZ.
struct FullDisk {
  FullDisk() {
    ::signal(SIGXFSZ, SIG_IGN);
    ::getrlimit(RLIMIT_FSIZE, &old);
    rlimit limited = old;
    limited.rlim_cur = 1000;
    applied = ::setrlimit(RLIMIT_FSIZE, &limited) == 0;
  }
  ~FullDisk() {
    ::setrlimit(RLIMIT_FSIZE, &old);
    ::signal(SIGXFSZ, SIG_DFL);
  }
  FullDisk(const FullDisk&) = delete;
  FullDisk& operator=(const FullDisk&) = delete;
  rlimit old{};
  bool applied = false;
};

class FilesTest : public ::testing::Test {
 protected:
  // A test may leave the folder read-only; it goes with the fixture once it can be emptied.
  void TearDown() override { fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add); }
  std::string path(const char* name) const { return (dir / name).string(); }
  std::vector<std::string> entries() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  velmora::testing::TemporaryFolder scratch{"velmora-files"};
  const fs::path dir = scratch.path();
};

TEST_F(FilesTest, InputsThatAreNotRegularFilesAreRefusedWithoutWaiting) {
  fs::create_directory(dir / "folder");
  ASSERT_EQ(::mkfifo(path("pipe").c_str(), 0600), 0);
  fs::create_symlink(dir / "gone", dir / "dangling");
  const std::string noDevice = velmora::testing::makeDeviceNode(dir / "device");
  struct Case {
    std::string path;
    const char* fault;
  };
  std::vector<Case> cases = {
      {path("folder"), "is a directory"},
      {path("pipe"), "is a FIFO, not a regular file"},  // would block for ever in a plain open
      {path("dangling"), "is a dangling link"},
      {path("missing"), "no such file"},
  };
  if (noDevice.empty()) cases.push_back({path("device"), "is a character device, not a regular file"});
  for (const Case& c : cases) {
    std::string bytes = "kept", error;
    EXPECT_FALSE(readFile(c.path, bytes, error)) << c.path;
    EXPECT_EQ(error, c.path + ": " + c.fault);
    std::string fault;
    EXPECT_EQ(openForReading(c.path.c_str(), fault), nullptr);
    EXPECT_EQ(fault, c.fault);
  }
  if (!noDevice.empty()) GTEST_SKIP() << noDevice;
}

TEST_F(FilesTest, ARegularFileAndALinkToOneAreReadWhole) {
  std::string contents(200000, 'x');
  contents[123456] = '\0';
  std::ofstream(path("data"), std::ios::binary) << contents;
  fs::create_symlink(dir / "data", dir / "link");
  for (const char* name : {"data", "link"}) {
    std::string bytes, error;
    ASSERT_TRUE(readFile(path(name), bytes, error)) << error;
    EXPECT_EQ(bytes, contents);
  }
}

TEST_F(FilesTest, AnOutputAppearsOnlyWhenWhole) {
  std::string error;
  OutputFile out;
  ASSERT_TRUE(out.open(path("out.bin"), error)) << error;
  out.write("abc", 3);
  EXPECT_FALSE(fs::exists(dir / "out.bin"));  // nothing under the real name until commit
  ASSERT_TRUE(out.commit(error)) << error;
  EXPECT_EQ(entries(), std::vector<std::string>{"out.bin"});
  {
    OutputFile dropped;
    ASSERT_TRUE(dropped.open(path("out.bin"), error));
    dropped.write("partial", 7);
  }
  std::string bytes;
  ASSERT_TRUE(readFile(path("out.bin"), bytes, error));
  EXPECT_EQ(bytes, "abc");  // the old file stays; the unfinished one is gone
  EXPECT_EQ(entries(), std::vector<std::string>{"out.bin"});
}

// writeFile in a child that is not root, whom a read-only folder stops; its
// error comes back through a pipe.
std::string writeFileUnprivileged(const std::string& path) {
  int ends[2];
  if (::pipe(ends) != 0) return "no pipe";
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(ends[0]);
    std::string error = "could not give up root's permission override";
    if (velmora::testing::becomeUnprivileged() && writeFile(path, "bytes", error)) error = "written";
    [[maybe_unused]] const auto sent = ::write(ends[1], error.data(), error.size());
    ::_exit(0);
  }
  ::close(ends[1]);
  std::string error;
  char block[512];
  ssize_t got;
  while ((got = ::read(ends[0], block, sizeof block)) > 0) error.append(block, static_cast<std::size_t>(got));
  ::close(ends[0]);
  ::waitpid(child, nullptr, 0);
  return error;
}

TEST_F(FilesTest, OutputsThatCannotBeWrittenAreRefusedAndLeaveNothing) {
  fs::create_directory(dir / "folder");
  fs::create_directory(dir / "locked");
  fs::permissions(dir / "locked", fs::perms{0555});  // an unprivileged child may look in, not write
  ASSERT_EQ(::mkfifo(path("pipe").c_str(), 0600), 0);
  const std::string noDevice = velmora::testing::makeDeviceNode(dir / "device");
  struct Case {
    std::string path;
    std::string error;
  };
  std::vector<Case> cases = {
      {path("folder"), path("folder") + ": is a directory"},
      {path("pipe"), path("pipe") + ": is a FIFO, not a regular file"},
      {path("no/such/folder/out"),
       path("no/such/folder/out") + ": cannot be written: No such file or directory"},
  };
  if (noDevice.empty())
    cases.push_back({path("device"), path("device") + ": is a character device, not a regular file"});
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(writeFile(c.path, "bytes", error)) << c.path;
    EXPECT_EQ(error, c.error);
  }
  const std::string noChild = velmora::testing::readyForUnprivilegedChild(dir);
  if (noChild.empty()) {
    EXPECT_EQ(writeFileUnprivileged(path("locked/out")),
              path("locked/out") + ": cannot be written: Permission denied");
  }
  std::vector<std::string> made = {"folder", "locked", "pipe"};
  if (noDevice.empty()) made.insert(made.begin(), "device");
  EXPECT_EQ(entries(), made);
  EXPECT_TRUE(fs::is_empty(dir / "locked"));
  const std::string leftOut = noDevice + (noDevice.empty() || noChild.empty() ? "" : "; ") + noChild;
  if (!leftOut.empty()) GTEST_SKIP() << leftOut;
}

// An output gets the mode any new file of the user's gets, not a temporary
// file's 0600, whether it is new or replaces an older one.
TEST_F(FilesTest, AnOutputHasTheModeTheUmaskGives) {
  struct Case {
    mode_t umask;
    mode_t mode;
  };
  const Case cases[] = {{022, 0644}, {077, 0600}, {002, 0664}, {0, 0666}};
  for (const Case& c : cases) {
    const std::string fresh = path(("new-" + std::to_string(c.umask)).c_str());
    const std::string older = path(("older-" + std::to_string(c.umask)).c_str());
    std::ofstream(older) << "older";
    fs::permissions(older, fs::perms{0600});
    const mode_t before = ::umask(c.umask);
    std::string error;
    const bool written = writeFile(fresh, "new", error) && writeFile(older, "new", error);
    ::umask(before);
    ASSERT_TRUE(written) << error;
    for (const std::string& output : {fresh, older}) {
      struct stat status;
      ASSERT_EQ(::stat(output.c_str(), &status), 0);
      EXPECT_EQ(status.st_mode & 07777, c.mode) << output << " under umask 0" << std::oct << c.umask;
    }
  }
}

TEST_F(FilesTest, AFullDiskFailsTheCommitAndKeepsTheOldFile) {
  std::string error;
  ASSERT_TRUE(writeFile(path("out.bin"), "old", error));
  const std::string big(100000, 'y');
  bool written;
  {
    const FullDisk full;
    ASSERT_TRUE(full.applied);
    written = writeFile(path("out.bin"), big, error);
  }
  EXPECT_FALSE(written);
  EXPECT_EQ(error, path("out.bin") + ": cannot be written: File too large");
  std::string bytes;
  ASSERT_TRUE(readFile(path("out.bin"), bytes, error));
  EXPECT_EQ(bytes, "old");
  EXPECT_EQ(entries(), std::vector<std::string>{"out.bin"});
}

// A writer that streams (a PNG, a GIF) learns of the first failed write at
// once and can stop; the commit then refuses.
TEST_F(FilesTest, AFailedWriteIsSeenAtOnce) {
  std::string error;
  OutputFile out;
  EXPECT_FALSE(out.good());  // not open
  ASSERT_TRUE(out.open(path("out.bin"), error)) << error;
  EXPECT_TRUE(out.good());
  const std::string big(100000, 'y');
  bool good, committed;
  {
    const FullDisk full;
    ASSERT_TRUE(full.applied);
    out.write(big);
    good = out.good();
    committed = out.commit(error);
  }
  EXPECT_FALSE(good);
  EXPECT_FALSE(committed);
  EXPECT_EQ(error, path("out.bin") + ": cannot be written: File too large");
  EXPECT_EQ(entries(), std::vector<std::string>{});
}

}  // namespace
}  // namespace velmora::files
