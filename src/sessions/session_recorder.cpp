#include "sessions/session_recorder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdarg>
#include <cstring>
#include <utility>

namespace velmora {

SessionRecorder::~SessionRecorder() {
  if (stream != nullptr) std::fclose(stream);
}

bool SessionRecorder::open(const std::string& path, bool exclusive, const std::string& firstLines,
                           std::string& error) {
  // Opened without truncating and without blocking, so a FIFO or a device is
  // found out before anything is written to it.
  const int fd =
      ::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC | (exclusive ? O_EXCL : 0), 0666);
  if (fd < 0) {
    // A FIFO without a reader refuses a non-blocking writer with ENXIO.
    const char* fault = errno == ENXIO    ? "is a FIFO, not a regular file"
                        : errno == EISDIR ? "is a directory"
                                          : std::strerror(errno);
    error = path + ": " + fault;
    return false;
  }
  struct stat status;
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    error = path + ": " + (S_ISDIR(status.st_mode) ? "is a directory" : "is not a regular file");
    ::close(fd);
    return false;
  }
  if (::ftruncate(fd, 0) != 0 || ::fcntl(fd, F_SETFL, O_WRONLY) != 0) {
    error = path + ": " + std::strerror(errno);
    ::close(fd);
    return false;
  }
  stream = ::fdopen(fd, "w");
  if (stream == nullptr) {
    error = path + ": " + std::strerror(errno);
    ::close(fd);
    return false;
  }
  filePath = path;
  writeError = 0;
  line("%s", firstLines.c_str());
  line("repeat off\n");
  std::fflush(stream);
  return true;
}

void SessionRecorder::fail(int error) {
  if (writeError != 0) return;
  writeError = error != 0 ? error : EIO;
  std::fprintf(stderr, "velmora: %s: %s; the rest of this session is not recorded\n", filePath.c_str(),
               std::strerror(writeError));
}

void SessionRecorder::line(const char* format, ...) {
  if (stream == nullptr || writeError != 0) return;
  va_list arguments;
  va_start(arguments, format);
  errno = 0;
  const int written = std::vfprintf(stream, format, arguments);
  va_end(arguments);
  if (written < 0) fail(errno);
}

void SessionRecorder::bytes(std::int64_t timeUs, const std::uint8_t* bytes, int count) {
  if (count <= 0) return;
  // At most a line of bytes at a time: 64 of them fill 200 characters.
  for (int at = 0; at < count; at += 64) {
    char text[64 * 3 + 1];
    int length = 0;
    for (int i = at; i < count && i < at + 64; ++i)
      length += std::snprintf(text + length, sizeof text - length, " %02x", bytes[i]);
    line("%" PRId64 "us bytes%s\n", timeUs, text);
  }
  flush();
}

void SessionRecorder::calendar(std::int64_t timeUs, std::int64_t seconds) {
  line("%" PRId64 "us calendar %" PRId64 "\n", timeUs, seconds);
  flush();
}

void SessionRecorder::close(std::int64_t timeUs) { line("%" PRId64 "us close\n", timeUs); }

void SessionRecorder::data(const char* name, std::uint64_t size, std::uint32_t crc) {
  line("data %s %" PRIu64 " %08x\n", name, size, crc);
  flush();
}

void SessionRecorder::ending(std::int64_t timeUs) {
  line("%" PRId64 "us ending\n", timeUs);
  flush();
}

void SessionRecorder::check(std::int64_t refresh, bool mode13h, std::uint32_t videoCrc,
                            std::uint32_t dacCrc) {
  line("%" PRId64 " check %s %08x %08x\n", refresh, mode13h ? "13h" : "text", videoCrc, dacCrc);
  flush();
}

void SessionRecorder::flush() {
  if (stream != nullptr && writeError == 0 && std::fflush(stream) != 0) fail(errno);
}

bool SessionRecorder::finish(std::int64_t timeUs, std::string& error) {
  if (stream == nullptr) return true;
  line("%" PRId64 "us end\n", timeUs);
  flush();
  if (std::fclose(stream) != 0) fail(errno);
  stream = nullptr;
  if (writeError == 0) return true;
  error = filePath + ": " + std::strerror(writeError);
  return false;
}

namespace sessions {

namespace {
constexpr char prefix[] = "session-";
constexpr char suffix[] = ".keys";

bool digits(const std::string& text, std::size_t at, std::size_t count) {
  if (at + count > text.size()) return false;
  for (std::size_t i = at; i < at + count; ++i)
    if (text[i] < '0' || text[i] > '9') return false;
  return true;
}
}  // namespace

std::string fileName(std::time_t began, int attempt) {
  std::tm utc{};
  gmtime_r(&began, &utc);
  char name[64];
  std::strftime(name, sizeof name, "session-%Y%m%d-%H%M%S", &utc);
  if (attempt > 1) std::snprintf(name + std::strlen(name), sizeof name - std::strlen(name), "-%d", attempt);
  return std::string(name) + suffix;
}

bool parseFileName(const std::string& name, std::string& orderKey) {
  // session-YYYYMMDD-HHMMSS[-N].keys, N from 2 to 99
  const std::size_t stamp = sizeof prefix - 1;
  if (name.compare(0, stamp, prefix) != 0 || !digits(name, stamp, 8) || name.size() <= stamp + 15 ||
      name[stamp + 8] != '-' || !digits(name, stamp + 9, 6))
    return false;
  std::string rest = name.substr(stamp + 15);
  std::string attempt = "01";
  if (rest.size() > 1 && rest[0] == '-') {
    const std::size_t dot = rest.find('.');
    const std::string number = rest.substr(1, dot == std::string::npos ? std::string::npos : dot - 1);
    if (number.empty() || number.size() > 2 || !digits(number, 0, number.size()) || number[0] == '0' ||
        number == "1")
      return false;
    attempt = number.size() == 1 ? "0" + number : number;
    rest = dot == std::string::npos ? "" : rest.substr(dot);
  }
  if (rest != suffix) return false;
  orderKey = name.substr(stamp, 15) + "-" + attempt;
  return true;
}

std::vector<std::string> list(const std::string& folder) {
  std::vector<std::pair<std::string, std::string>> found;
  if (DIR* directory = ::opendir(folder.c_str())) {
    while (const dirent* entry = ::readdir(directory)) {
      std::string key;
      if (!parseFileName(entry->d_name, key)) continue;
      const std::string path = folder + "/" + entry->d_name;
      struct stat status;
      if (::lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode)) found.emplace_back(key, path);
    }
    ::closedir(directory);
  }
  std::sort(found.begin(), found.end());
  std::vector<std::string> paths;
  for (auto& [key, path] : found) paths.push_back(std::move(path));
  return paths;
}

void prune(const std::string& folder, int keep) {
  const std::vector<std::string> paths = list(folder);
  for (std::size_t i = 0; i + keep < paths.size(); ++i) ::unlink(paths[i].c_str());
}

}  // namespace sessions

}  // namespace velmora
