#include "support/scratch_nodes.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace velmora::testing {

namespace {

struct User {
  uid_t uid = 0;
  gid_t gid = 0;
  bool found = false;
};

// Looked up before any fork: the child only calls what is safe after one.
const User& nobody() {
  static const User user = [] {
    const passwd* entry = ::getpwnam("nobody");
    return entry ? User{entry->pw_uid, entry->pw_gid, true} : User{};
  }();
  return user;
}

}  // namespace

std::string makeDeviceNode(const std::filesystem::path& path) {
  if (::mknod(path.c_str(), S_IFCHR | 0666, ::makedev(1, 7)) != 0)
    return std::string("cannot make a device node in the test's folder (mknod needs root or CAP_MKNOD): ") +
           std::strerror(errno);
  // A file system mounted nodev keeps the node but refuses to open it.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    const std::string why = std::strerror(errno);
    ::unlink(path.c_str());
    return "the test's folder lies on a file system that opens no devices (nodev): " + why;
  }
  ::close(fd);
  return "";
}

bool becomeUnprivileged() {
  if (::geteuid() != 0) return true;
  const User& user = nobody();
  return user.found && ::setgroups(0, nullptr) == 0 && ::setresgid(user.gid, user.gid, user.gid) == 0 &&
         ::setresuid(user.uid, user.uid, user.uid) == 0;
}

std::string readyForUnprivilegedChild(const std::filesystem::path& folder) {
  if (::geteuid() != 0) return "";
  if (!nobody().found) return "runs as root and there is no user 'nobody' to run the child as";
  std::error_code failed;
  std::filesystem::permissions(folder, std::filesystem::perms{0755}, failed);
  if (failed) return "cannot open the test's folder to other users: " + failed.message();
  const pid_t child = ::fork();
  if (child == 0) ::_exit(!becomeUnprivileged() ? 1 : ::access(folder.c_str(), R_OK | X_OK) != 0 ? 2 : 0);
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return "cannot start a child";
  if (WEXITSTATUS(status) == 1)
    return "runs as root and cannot switch a child to the user 'nobody' (no CAP_SETUID?)";
  if (WEXITSTATUS(status) == 2)
    return "the user 'nobody' cannot reach the test's folder " + folder.string() +
           " (a folder above it is closed to others)";
  return "";
}

}  // namespace velmora::testing
