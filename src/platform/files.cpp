/*
 * Reads inputs only after their open descriptor proves to be a regular file, and writes outputs
 * through a temporary file that is renamed into place. readFile and readFileOrFault build on
 * openForReading and differ in whether the message names the path. An OutputFile is opened,
 * written any number of times and then committed. The first write error is held until commit, and
 * discard, which the destructor and a failed commit also run, removes the temporary file.
 */
#include "platform/files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/host_os.h"

namespace velmora::files {
namespace {

const char* kindOf(host::Kind kind) {
  switch (kind) {
    case host::Kind::directory:
      return "is a directory";
    case host::Kind::fifo:
      return "is a FIFO, not a regular file";
    case host::Kind::characterDevice:
      return "is a character device, not a regular file";
    case host::Kind::blockDevice:
      return "is a block device, not a regular file";
    case host::Kind::socket:
      return "is a socket, not a regular file";
    default:
      return "is not a regular file";
  }
}

// Why `path` could not be opened: a dangling link says so rather than
// "no such file", since the name plainly exists.
std::string openFault(const char* path, int error) {
  if (error == ENOENT && host::danglingLink(path)) return "is a dangling link";
  if (error == ENOENT) return "no such file";
  return std::strerror(error);
}

std::string directoryOf(const std::string& path) {
  const std::size_t slash = host::lastSeparator(path);
  if (slash == std::string::npos) return ".";
  // For "/a" the part before the slash is empty, so the root is named outright.
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// Creates the temporary file beside path as open() creates any new file, so
// the kernel gives it the mode the umask (or the folder's default ACL) asks
// for; mkstemp's 0600 would stay on the output after the rename. A name
// taken by someone else is tried again with another.
int createTemporary(const std::string& path, std::string& temporary) {
  const std::size_t slash = host::lastSeparator(path);
  const std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1);
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    char suffix[16];
    // The first attempt uses the salt's low 24 bits as six hex digits. The odd multiplier gives
    // later attempts different digits as long as the salt stays the same.
    std::snprintf(suffix, sizeof suffix, ".%06x", (host::nameSalt() ^ attempt * 2654435761u) & 0xFFFFFFu);
    // A rename can't cross file systems, so the temporary file must lie in the destination's own
    // folder.
    temporary = directoryOf(path) + "/." + name + suffix;
    const int fd = host::createNew(temporary.c_str());
    // Only a taken name is worth another try; other failures go back at once with errno intact for
    // the caller's message.
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

}  // namespace

int createBeside(const std::string& path, std::string& temporary) { return createTemporary(path, temporary); }

std::FILE* openForReading(const char* path, std::string& fault) {
  // A device's reserved name is not opened at all: opening a port does things.
  if (host::reservedDeviceName(path)) {
    fault = kindOf(host::Kind::characterDevice);
    return nullptr;
  }
  const int fd = host::openToRead(path);
  if (fd < 0) {
    fault = openFault(path, errno);
    return nullptr;
  }
  host::Status status;
  // The kind is asked of the descriptor, not the path, so the file checked is the file read even
  // if the name is replaced meanwhile.
  const bool statted = host::statusOf(fd, status);
  if (!statted || status.kind != host::Kind::regular) {
    // The fault is taken before the close, which may change errno.
    fault = statted ? kindOf(status.kind) : std::strerror(errno);
    host::close(fd);
    return nullptr;
  }
  host::readsBlock(fd);
  std::FILE* file = host::streamOf(fd, "rb");
  if (file == nullptr) {
    fault = std::strerror(errno);
    // Without a stream the descriptor still belongs to this function; with one, fclose closes it.
    host::close(fd);
  }
  return file;
}

bool readFileOrFault(const char* path, std::string& bytes, std::string& fault) {
  std::FILE* file = openForReading(path, fault);
  if (file == nullptr) return false;
  // bytes keeps its old contents when the open fails, but after a read error it holds the part
  // read so far.
  bytes.clear();
  char block[65536];
  std::size_t got;
  while ((got = std::fread(block, 1, sizeof block, file)) > 0) bytes.append(block, got);
  // fread returns 0 at the end of the file and on an error alike, so ferror has to tell them
  // apart.
  const bool failed = std::ferror(file) != 0;
  // Saved at once, because fclose may change errno.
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
  // Opening again drops an output that was not committed, along with its temporary file.
  discard();
  host::Status status;
  if (path.empty()) {
    error = "(empty path): not a file name";
    return false;
  }
  // A device's reserved name is that device here too.
  if (host::statusOf(path.c_str(), status) && status.kind != host::Kind::regular) {
    error = path + ": " + kindOf(status.kind);
    return false;
  }
  std::string pattern;
  // An existing destination keeps its contents until commit renames over it.
  const int fd = createTemporary(path, pattern);
  if (fd < 0) {
    error = path + ": cannot be written: " + std::strerror(errno);
    return false;
  }
  stream_ = host::streamOf(fd, "wb");
  if (stream_ == nullptr) {
    error = path + ": cannot be written: " + std::strerror(errno);
    host::close(fd);
    // The members are not set yet, so discard would not know this file and it is removed here.
    host::removeFile(pattern.c_str());
    return false;
  }
  path_ = path;
  temporary_ = pattern;
  writeError_ = 0;
  return true;
}

void OutputFile::write(const void* bytes, std::size_t length) {
  if (stream_ == nullptr || length == 0) return;
  // Cleared so that an old errno is not taken for this write's; a short write that sets none
  // counts as EIO.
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
  // The earliest cause is preferred: a failed write, then the flush, then the close.
  int fault = writeError_ != 0 ? writeError_ : errno;
  // Closing comes before the rename because it can still report a failed write.
  const bool closed = std::fclose(stream_) == 0;
  if (flushed && !closed) fault = errno;
  // The stream is gone even when fclose fails, and discard must not close it again.
  stream_ = nullptr;
  if (!flushed || !closed || writeError_ != 0) {
    // The message is built before discard, which clears path_.
    error = path_ + ": cannot be written: " + std::strerror(fault != 0 ? fault : EIO);
    discard();
    return false;
  }
  if (host::renameReplacing(temporary_.c_str(), path_.c_str()) != 0) {
    error = path_ + ": cannot be written: " + std::strerror(errno);
    discard();
    return false;
  }
  // The temporary name no longer exists, so it is forgotten and the destructor has nothing to
  // remove.
  temporary_.clear();
  path_.clear();
  return true;
}

// Clearing each member makes a second call do nothing. writeError_ stays until the next successful
// open resets it.
void OutputFile::discard() {
  if (stream_ != nullptr) std::fclose(stream_);
  stream_ = nullptr;
  if (!temporary_.empty()) host::removeFile(temporary_.c_str());
  temporary_.clear();
  path_.clear();
}

bool writeFile(const std::string& path, const void* bytes, std::size_t length, std::string& error) {
  OutputFile out;
  if (!out.open(path, error)) return false;
  // The result of the write is not asked for here, since commit reports its failure.
  out.write(bytes, length);
  return out.commit(error);
}

void guardStandardStreams() { host::guardStandardStreams(); }

}  // namespace velmora::files
