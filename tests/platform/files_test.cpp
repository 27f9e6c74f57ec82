// Inputs that are not regular files are refused at once, and outputs appear
// whole or not at all.
#include "platform/files.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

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
  struct Case {
    std::string path;
    const char* fault;
  };
  const Case cases[] = {
      {path("folder"), "is a directory"},
      {path("pipe"), "is a FIFO, not a regular file"},  // would block for ever in a plain open
      {path("dangling"), "is a dangling link"},
      {path("missing"), "no such file"},
      {"/dev/null", "is a character device, not a regular file"},
  };
  for (const Case& c : cases) {
    std::string bytes = "kept", error;
    EXPECT_FALSE(readFile(c.path, bytes, error)) << c.path;
    EXPECT_EQ(error, c.path + ": " + c.fault);
    std::string fault;
    EXPECT_EQ(openForReading(c.path.c_str(), fault), nullptr);
    EXPECT_EQ(fault, c.fault);
  }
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

TEST_F(FilesTest, OutputsThatCannotBeWrittenAreRefusedAndLeaveNothing) {
  fs::create_directory(dir / "folder");
  fs::create_directory(dir / "locked");
  fs::permissions(dir / "locked", fs::perms::owner_read | fs::perms::owner_exec);
  ASSERT_EQ(::mkfifo(path("pipe").c_str(), 0600), 0);
  struct Case {
    std::string path;
    std::string error;
  };
  const bool root = ::geteuid() == 0;  // root writes into read-only folders
  std::vector<Case> cases = {
      {path("folder"), path("folder") + ": is a directory"},
      {path("pipe"), path("pipe") + ": is a FIFO, not a regular file"},
      {path("no/such/folder/out"),
       path("no/such/folder/out") + ": cannot be written: No such file or directory"},
      {"/dev/full", "/dev/full: is a character device, not a regular file"},
  };
  if (!root)
    cases.push_back({path("locked/out"), path("locked/out") + ": cannot be written: Permission denied"});
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(writeFile(c.path, "bytes", error)) << c.path;
    EXPECT_EQ(error, c.error);
  }
  EXPECT_EQ(entries(), (std::vector<std::string>{"folder", "locked", "pipe"}));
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
