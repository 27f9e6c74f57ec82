#include "support/scratch_nodes.h"

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace velmora::testing {

namespace {

// The capabilities that let root write where the permission bits say no.
constexpr int overrides[] = {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH};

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
  // Out of the bounding set, so a program run from here never regains them;
  // then out of this process's own sets. Root stays root, and the folders'
  // permission bits stop it as they stop any user, even in a root whose own
  // folders are closed to every other user.
  for (const int capability : overrides)
    if (::prctl(PR_CAPBSET_DROP, capability, 0, 0, 0) != 0) return false;
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
  if (::syscall(SYS_capget, &header, data) != 0) return false;
  for (const int capability : overrides) {
    const std::uint32_t bit = 1u << (capability % 32);
    data[capability / 32].effective &= ~bit;
    data[capability / 32].permitted &= ~bit;
    data[capability / 32].inheritable &= ~bit;
  }
  return ::syscall(SYS_capset, &header, data) == 0;
}

std::string readyForUnprivilegedChild(const std::filesystem::path& folder) {
  if (::geteuid() != 0) return "";
  // A child that has given up the overrides must be refused a folder it
  // cannot write; if it is not, the switch did not take.
  const std::filesystem::path closed = folder / ".closed-probe";
  std::error_code failed;
  std::filesystem::create_directory(closed, failed);
  std::filesystem::permissions(closed, std::filesystem::perms{0555}, failed);
  if (failed) return "cannot make a read-only folder in the test's folder: " + failed.message();
  const pid_t child = ::fork();
  if (child == 0) {
    if (!becomeUnprivileged()) ::_exit(1);
    const int fd = ::open((closed / "file").c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    ::_exit(fd >= 0 ? 2 : errno == EACCES ? 0 : 3);
  }
  int status = 0;
  const bool waited = child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status);
  std::filesystem::remove(closed / "file", failed);
  std::filesystem::remove(closed, failed);
  if (!waited) return "cannot start a child";
  if (WEXITSTATUS(status) == 1)
    return "runs as root and cannot give up the permission override (no CAP_SETPCAP?)";
  if (WEXITSTATUS(status) != 0)
    return "runs as root, and a read-only folder still takes a file without the permission override";
  return "";
}

}  // namespace velmora::testing
