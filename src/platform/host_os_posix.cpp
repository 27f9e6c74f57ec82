// Linux, and the page's file system under emscripten.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <filesystem>

#include "platform/host_os.h"

namespace velmora::host {

namespace {
Kind kindOf(mode_t mode) {
  if (S_ISREG(mode)) return Kind::regular;
  if (S_ISDIR(mode)) return Kind::directory;
  if (S_ISFIFO(mode)) return Kind::fifo;
  if (S_ISCHR(mode)) return Kind::characterDevice;
  if (S_ISBLK(mode)) return Kind::blockDevice;
  if (S_ISSOCK(mode)) return Kind::socket;
  // Reached for entryStatusOf only, since stat reports what a link leads to.
  if (S_ISLNK(mode)) return Kind::link;
  return Kind::other;
}

void describe(const struct stat& from, Status& status) {
  status.kind = kindOf(from.st_mode);
  // An inode number is unique only within its device, so both are needed to tell two files apart.
  status.identity = {static_cast<std::uint64_t>(from.st_dev), static_cast<std::uint64_t>(from.st_ino)};
  // Widened before multiplying, because seconds times a thousand million would overflow a 32-bit
  // time.
  status.writtenNs = static_cast<std::int64_t>(from.st_mtim.tv_sec) * 1000000000 + from.st_mtim.tv_nsec;
}
}  // namespace

bool statusOf(const char* path, Status& status) {
  struct stat from;
  if (::stat(path, &from) != 0) return false;
  describe(from, status);
  return true;
}

bool entryStatusOf(const char* path, Status& status) {
  struct stat from;
  if (::lstat(path, &from) != 0) return false;
  describe(from, status);
  return true;
}

bool statusOf(int fd, Status& status) {
  struct stat from;
  if (::fstat(fd, &from) != 0) return false;
  describe(from, status);
  return true;
}

bool reservedDeviceName(const char*) { return false; }

bool danglingLink(const char* path) {
  struct stat link;
  return ::lstat(path, &link) == 0 && S_ISLNK(link.st_mode);
}

// O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
int openToRead(const char* path) { return ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY); }

void readsBlock(int fd) {
  const int flags = ::fcntl(fd, F_GETFL);
  // Clears the one flag and writes the others back as they were.
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
}

// As open() creates any new file, so the kernel gives it the mode the umask
// (or the folder's default ACL) asks for.
int createNew(const char* path) {
  // O_EXCL makes the check and the creation one step, and it refuses a symbolic link too, even one
  // that leads nowhere.
  return ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
}

// On success the stream owns the descriptor: fclose closes it, so it must not be closed
// separately.
std::FILE* streamOf(int fd, const char* mode) { return ::fdopen(fd, mode); }

// May write fewer bytes than asked, so the caller has to continue from the returned count; -1
// means failure.
long writeSome(int fd, const void* bytes, std::size_t length) { return ::write(fd, bytes, length); }

int truncate(int fd, std::int64_t length) { return ::ftruncate(fd, static_cast<off_t>(length)); }

int close(int fd) { return ::close(fd); }

int removeFile(const char* path) { return ::unlink(path); }

int renameReplacing(const char* from, const char* to) { return ::rename(from, to); }

// A file system without RENAME_NOREPLACE gets a hard link.
int renameNoReplace(const char* from, const char* to) {
#ifdef __EMSCRIPTEN__
  // The page's file system has neither, and one thread alone writes it: a
  // name seen free stays free until the rename.
  struct stat status;
  // lstat rather than stat, so that a dangling link counts as a taken name.
  if (::lstat(to, &status) == 0) return errno = EEXIST, -1;
  return ::rename(from, to);
#else
  // The kernel checks the target and renames in one step, leaving no gap in which another process
  // could create the name.
  if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) return 0;
  // Only these two errors mean that the flag or the call is unsupported; others, such as EEXIST,
  // are the final answer.
  if (errno != EINVAL && errno != ENOSYS) return -1;
  // link fails with EEXIST when the target exists, so this path never replaces a file either.
  // Until the unlink, the file has both names. Directories cannot be hard-linked and fail here.
  if (::link(from, to) != 0) return -1;
  ::unlink(from);
  return 0;
#endif
}

int makeFolder(const char* path) { return ::mkdir(path, 0700); }

int changeFolder(const char* path) { return ::chdir(path); }

void absolutePath(std::string& path, std::error_code& fault) {
  // On an error the result is an empty path, so callers must check fault before using path.
  path = std::filesystem::absolute(path, fault).string();
}

bool folderNames(const char* folder, std::vector<std::string>& names) {
  // Emptied before the folder is opened, so a failure leaves no names from an earlier call.
  names.clear();
  DIR* directory = ::opendir(folder);
  if (directory == nullptr) return false;
  while (const dirent* entry = ::readdir(directory)) names.emplace_back(entry->d_name);
  ::closedir(directory);
  return true;
}

std::size_t lastSeparator(const std::string& path) { return path.rfind('/'); }

std::size_t rootLength(const std::string&) { return 0; }

unsigned nameSalt() {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  // The shift binds tighter than the exclusive or: process 5 contributes 20,480, mixed into the
  // nanoseconds.
  return static_cast<unsigned>(now.tv_nsec) ^ static_cast<unsigned>(::getpid()) << 12;
}

bool utcTime(std::time_t time, std::tm& utc) { return ::gmtime_r(&time, &utc) != nullptr; }

bool localTime(std::time_t time, std::tm& local) { return ::localtime_r(&time, &local) != nullptr; }

// The XDG environment names them (pictures/user_folders.cpp).
bool knownFolder(KnownFolder, std::string&) { return false; }

void takeArguments(int&, char**&) {}

// Fills closed descriptors 0 to 2 with /dev/null. Otherwise a file opened later could get number 1
// or 2, and printed messages would end up in it.
void guardStandardStreams() {
  for (int fd = 0; fd <= 2; ++fd) {
    // EBADF is the error for a closed descriptor; an open one is left untouched.
    if (::fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
    const int opened = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    // open returns the lowest free number, which is normally fd itself as the loop runs upwards;
    // the copy covers the other case.
    if (opened >= 0 && opened != fd) {
      ::dup2(opened, fd);
      ::close(opened);
    }
  }
  ::signal(SIGPIPE, SIG_IGN);
}

// With the signal ignored, a write past the limit fails with EFBIG instead of ending the process.
void ignoreFileSizeSignal() { ::signal(SIGXFSZ, SIG_IGN); }

}  // namespace velmora::host
