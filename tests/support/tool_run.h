// Runs a data compiler the way the build does and collects what it says: its
// exit status and its standard error. The cases every compiler must meet (an
// input that is not a regular file, an output that cannot be written) are
// built here once for the three compilers' tests.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/scratch_nodes.h"
#include "support/temporary_folder.h"

namespace velmora::testing {

struct ToolRun {
  int status;  // the exit status; 128 + the signal for a tool that was killed or aborted
  std::string err;
};

// Runs body in a child process and collects its standard error; what body
// returns is the child's exit status. fileSizeLimit > 0 stands in for a full
// disk: writes past it fail with EFBIG (SIGXFSZ ignored, as the limit alone
// would kill the child).
template <class Body>
ToolRun runInChild(long fileSizeLimit, Body body) {
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) return {-1, "no pipe"};
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(pipeEnds[1], 2);
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
    if (fileSizeLimit > 0) {
      ::signal(SIGXFSZ, SIG_IGN);
      const rlimit limit{static_cast<rlim_t>(fileSizeLimit), static_cast<rlim_t>(fileSizeLimit)};
      if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(99);
    }
    ::_exit(body());
  }
  ::close(pipeEnds[1]);
  std::string err;
  char block[4096];
  ssize_t got;
  while ((got = ::read(pipeEnds[0], block, sizeof block)) > 0)
    err.append(block, static_cast<std::size_t>(got));
  ::close(pipeEnds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), err};
}

// A tool run as the build runs it; unprivileged runs it as a user whom
// read-only folders stop.
inline ToolRun runTool(const std::vector<std::string>& args, long fileSizeLimit = 0,
                       bool unprivileged = false) {
  return runInChild(fileSizeLimit, [&] {
    if (unprivileged && !becomeUnprivileged()) return 126;
    ::alarm(30);  // a tool that hangs (on a FIFO, say) fails its test instead of stalling it
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    return 127;
  });
}

// A scratch folder holding one of each thing that is not a regular file.
class ToolFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directory(folder / "folder");
    ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0);
    std::filesystem::create_symlink(folder / "nowhere", folder / "dangling");
    std::filesystem::create_directory(folder / "locked");
    // Read-only for everyone: an unprivileged child may look in, not write.
    std::filesystem::permissions(folder / "locked", std::filesystem::perms{0555});
    noDevice = makeDeviceNode(folder / "device");
    noUnprivilegedChild = readyForUnprivilegedChild(folder);
  }
  // The folder itself goes with the fixture, once it can be emptied again.
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::permissions(folder / "locked", std::filesystem::perms::owner_all, ignored);
  }

  std::string path(const std::string& name) const { return (folder / name).string(); }

  // Whether a case can run here: the device case needs a node made in the
  // folder, the read-only folder case a child that is not root. A case left
  // out is named by skipIfLeftOut() at the test's end.
  bool canRun(const char* name, bool unprivileged = false) {
    const std::string& why = std::string(name) == "device" ? noDevice
                             : unprivileged                ? noUnprivilegedChild
                                                           : none;
    if (!why.empty() && leftOut.find(why) == std::string::npos)
      leftOut += (leftOut.empty() ? "" : "; ") + why;
    return why.empty();
  }
  void skipIfLeftOut() const {
    if (!leftOut.empty()) GTEST_SKIP() << leftOut;
  }

  // Everything in the folder besides the fixtures above and the given files:
  // a refused output must leave nothing behind, not even a temporary file.
  std::vector<std::string> leftovers(const std::vector<std::string>& expected) const {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      const std::string name = entry.path().filename().string();
      bool known =
          name == "folder" || name == "fifo" || name == "dangling" || name == "locked" || name == "device";
      for (const std::string& file : expected) known = known || name == file;
      if (!known) found.push_back(name);
    }
    return found;
  }

  TemporaryFolder scratch{"velmora_tool"};
  const std::filesystem::path folder = scratch.path();
  std::string noDevice, noUnprivilegedChild, leftOut;
  const std::string none;
};

// Inputs where a regular file is expected, with the fault each must be named by.
struct NotAFile {
  const char* name;  // in the tool folder
  const char* fault;
};
inline const NotAFile notRegularFiles[] = {
    {"folder", "is a directory"},
    {"fifo", "is a FIFO, not a regular file"},                // must not wait for a writer
    {"device", "is a character device, not a regular file"},  // endless zeros
    {"dangling", "is a dangling link"},
    {"absent", "no such file"},
};

// Outputs that cannot be written. A read-only folder stops only a tool that
// does not run as root, so that case runs the tool unprivileged.
struct UnwritableOutput {
  const char* name;
  const char* fault;
  bool unprivileged = false;
};
inline const UnwritableOutput unwritableOutputs[] = {
    {"folder", "is a directory"},
    {"fifo", "is a FIFO, not a regular file"},
    {"device", "is a character device, not a regular file"},
    {"no/such/folder/out", "cannot be written: No such file or directory"},
    {"locked/out", "cannot be written: Permission denied", true},
};

}  // namespace velmora::testing
