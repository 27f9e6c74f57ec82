#include "platform/files.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace velmora::files {
namespace {

const char* kindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "is a directory";
  if (S_ISFIFO(mode)) return "is a FIFO, not a regular file";
  if (S_ISCHR(mode)) return "is a character device, not a regular file";
  if (S_ISBLK(mode)) return "is a block device, not a regular file";
  if (S_ISSOCK(mode)) return "is a socket, not a regular file";
  return "is not a regular file";
}

// Why `path` could not be opened: a dangling link says so rather than
// "no such file", since the name plainly exists.
std::string openFault(const char* path, int error) {
  struct stat link;
  if (error == ENOENT && ::lstat(path, &link) == 0 && S_ISLNK(link.st_mode)) return "is a dangling link";
  if (error == ENOENT) return "no such file";
  return std::strerror(error);
}

std::string directoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// Creates the temporary file beside path as open() creates any new file, so
// the kernel gives it the mode the umask (or the folder's default ACL) asks
// for; mkstemp's 0600 would stay on the output after the rename. A name
// taken by someone else is tried again with another.
int createTemporary(const std::string& path, std::string& temporary) {
  const std::size_t slash = path.rfind('/');
  const std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1);
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, ".%06x",
                  (static_cast<unsigned>(now.tv_nsec) ^ static_cast<unsigned>(::getpid()) << 12 ^
                   attempt * 2654435761u) &
                      0xFFFFFFu);
    temporary = directoryOf(path) + "/." + name + suffix;
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

}  // namespace

int createBeside(const std::string& path, std::string& temporary) { return createTemporary(path, temporary); }

std::FILE* openForReading(const char* path, std::string& fault) {
  // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
  const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    fault = openFault(path, errno);
    return nullptr;
  }
  struct stat status;
  const bool statted = ::fstat(fd, &status) == 0;
  if (!statted || !S_ISREG(status.st_mode)) {
    fault = statted ? kindOf(status.st_mode) : std::strerror(errno);
    ::close(fd);
    return nullptr;
  }
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  std::FILE* file = ::fdopen(fd, "rb");
  if (file == nullptr) {
    fault = std::strerror(errno);
    ::close(fd);
  }
  return file;
}

bool readFileOrFault(const char* path, std::string& bytes, std::string& fault) {
  std::FILE* file = openForReading(path, fault);
  if (file == nullptr) return false;
  bytes.clear();
  char block[65536];
  std::size_t got;
  while ((got = std::fread(block, 1, sizeof block, file)) > 0) bytes.append(block, got);
  const bool failed = std::ferror(file) != 0;
  const int readError = errno;
  std::fclose(file);
  if (failed) fault = std::string("cannot be read: ") + std::strerror(readError);
  return !failed;
}

bool readFile(const std::string& path, std::string& bytes, std::string& error) {
  std::string fault;
  if (readFileOrFault(path.c_str(), bytes, fault)) return true;
  error = path + ": " + fault;
  return false;
}

bool OutputFile::open(const std::string& path, std::string& error) {
  discard();
  struct stat status;
  if (path.empty()) {
    error = "(empty path): not a file name";
    return false;
  }
  if (::stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) {
    error = path + ": " + kindOf(status.st_mode);
    return false;
  }
  std::string pattern;
  const int fd = createTemporary(path, pattern);
  if (fd < 0) {
    error = path + ": cannot be written: " + std::strerror(errno);
    return false;
  }
  stream_ = ::fdopen(fd, "wb");
  if (stream_ == nullptr) {
    error = path + ": cannot be written: " + std::strerror(errno);
    ::close(fd);
    ::unlink(pattern.c_str());
    return false;
  }
  path_ = path;
  temporary_ = pattern;
  writeError_ = 0;
  return true;
}

void OutputFile::write(const void* bytes, std::size_t length) {
  if (stream_ == nullptr || length == 0) return;
  errno = 0;
  if (std::fwrite(bytes, 1, length, stream_) != length && writeError_ == 0)
    writeError_ = errno != 0 ? errno : EIO;
}

bool OutputFile::commit(std::string& error) {
  if (stream_ == nullptr) {
    error = (path_.empty() ? std::string("output") : path_) + ": was not opened";
    return false;
  }
  errno = 0;
  const bool flushed = std::fflush(stream_) == 0 && std::ferror(stream_) == 0;
  int fault = writeError_ != 0 ? writeError_ : errno;
  const bool closed = std::fclose(stream_) == 0;
  if (flushed && !closed) fault = errno;
  stream_ = nullptr;
  if (!flushed || !closed || writeError_ != 0) {
    error = path_ + ": cannot be written: " + std::strerror(fault != 0 ? fault : EIO);
    discard();
    return false;
  }
  if (::rename(temporary_.c_str(), path_.c_str()) != 0) {
    error = path_ + ": cannot be written: " + std::strerror(errno);
    discard();
    return false;
  }
  temporary_.clear();
  path_.clear();
  return true;
}

void OutputFile::discard() {
  if (stream_ != nullptr) std::fclose(stream_);
  stream_ = nullptr;
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  temporary_.clear();
  path_.clear();
}

bool writeFile(const std::string& path, const void* bytes, std::size_t length, std::string& error) {
  OutputFile out;
  if (!out.open(path, error)) return false;
  out.write(bytes, length);
  return out.commit(error);
}

void guardStandardStreams() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
    const int opened = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    if (opened >= 0 && opened != fd) {
      ::dup2(opened, fd);
      ::close(opened);
    }
  }
  ::signal(SIGPIPE, SIG_IGN);
}

}  // namespace velmora::files
