/*
 * Writes a session as lines of a key script while it is played, and keeps the folder of such
 * scripts small. open makes a temporary file, writes the first lines and, unless told to wait,
 * renames it into place; the event methods then go through line and writeWhole until finish or
 * discard ends the recording. An open fd with an empty temporary means the file already stands at
 * filePath, and the first fault in writeError stops further lines. The functions in the sessions
 * namespace name, list, measure and delete the files.
 */
#include "sessions/session_recorder.h"

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdarg>
#include <cstring>
#include <utility>

#include "platform/files.h"
#include "platform/host_os.h"
#include "platform/refresh_clock.h"
#include "sessions/key_script.h"

namespace velmora {

namespace {
const char* kindOf(host::Kind kind) {
  if (kind == host::Kind::directory) return "is a directory";
  if (kind == host::Kind::fifo) return "is a FIFO, not a regular file";
  return "is not a regular file";
}
}  // namespace

// A recording never put in place goes with the recorder.
SessionRecorder::~SessionRecorder() {
  // A temporary name still set means neither publish nor finish placed the file. A recording
  // already in place is only closed, so its lines survive.
  if (!temporary.empty()) discard();
  closeFile();
}

bool SessionRecorder::open(const std::string& path, Placing placing, const std::string& firstLines,
                           std::string& error) {
  // This must come before filePath changes, since discard uses it to find and remove a recording
  // that is still open.
  discard();
  taken = false;
  said = false;
  writeError = 0;
  length = 0;
  latestUs = -1;
  if (path.empty()) {
    error = "(empty path): not a file name";
    return false;
  }
  host::Status status;
  if (placing == Placing::newName && host::entryStatusOf(path.c_str(), status)) {
    taken = true;
    error = path + ": " + std::strerror(EEXIST);
    return false;
  }
  // Followed as the runner follows an output's link: a link to a folder or a
  // FIFO is refused, a link to a file is replaced.
  if (host::statusOf(path.c_str(), status) && status.kind != host::Kind::regular) {
    error = path + ": " + kindOf(status.kind);
    return false;
  }
  std::string created;
  fd = files::createBeside(path, created);
  if (fd < 0) {
    error = path + ": " + std::strerror(errno);
    return false;
  }
  // Both names are set before the first write, so that discard can remove the temporary file if
  // anything below fails.
  filePath = path;
  temporary = created;
  const std::string header = firstLines + "repeat off\n";
  int fault = writeWhole(header.data(), header.size()) ? 0 : writeError;
  if (fault == 0 && placing != Placing::replaceLater) {
    // The name may have been taken since the check above; renameNoReplace then fails with EEXIST
    // instead of replacing the newcomer, and nameTaken() reports it.
    const int placed = placing == Placing::newName ? host::renameNoReplace(created.c_str(), path.c_str())
                                                   : host::renameReplacing(created.c_str(), path.c_str());
    if (placed == 0) {
      temporary.clear();
    } else {
      fault = errno;
      taken = fault == EEXIST;
    }
  }
  if (fault != 0) {
    // The fault is kept in a local because discard resets writeError to 0.
    discard();
    error = path + ": " + std::strerror(fault);
    return false;
  }
  return true;
}

// With nothing waiting to be placed, the result only tells whether the recording is still whole.
bool SessionRecorder::publish() {
  if (fd < 0 || temporary.empty()) return writeError == 0;
  if (host::renameReplacing(temporary.c_str(), filePath.c_str()) == 0) {
    temporary.clear();
    return true;
  }
  // errno is saved before discard makes further system calls, and fail comes after discard, which
  // would otherwise clear the fault again.
  const int error = errno;
  discard();
  fail(error);
  sayFault();
  return false;
}

// Setting fd to -1 makes a second call do nothing, which the destructor relies on after discard.
void SessionRecorder::closeFile() {
  if (fd >= 0) host::close(fd);
  fd = -1;
}

// A file still under its temporary name is removed by that name, and filePath is left alone. One
// already in place is removed only if filePath still leads to the very file that fd has open,
// which is why this is tested before closing.
void SessionRecorder::discard() {
  if (fd >= 0 && temporary.empty()) {
    // Only the file this recorder made: someone may have put another there.
    host::Status ours, there;
    if (host::statusOf(fd, ours) && host::entryStatusOf(filePath.c_str(), there) &&
        ours.identity == there.identity)
      host::removeFile(filePath.c_str());
  }
  closeFile();
  if (!temporary.empty()) host::removeFile(temporary.c_str());
  temporary.clear();
  writeError = 0;  // nothing is left to be whole
}

// The first fault is kept, as later ones tend to follow from it. An error of 0 becomes EIO,
// because 0 in writeError means no fault.
void SessionRecorder::fail(int error) {
  if (writeError == 0) writeError = error != 0 ? error : EIO;
}

// Said once for each recording; open resets the flag.
void SessionRecorder::sayFault() {
  if (said) return;
  said = true;
  std::fprintf(stderr, "velmora: %s: %s; the rest of this session is not recorded\n", filePath.c_str(),
               std::strerror(writeError));
}

// A line goes out whole or not at all: what a short write left of it is cut
// off again, so a replay never meets half a line.
bool SessionRecorder::writeWhole(const char* text, std::size_t size) {
  // A write may take only part of the text, so the loop goes on from where it stopped, and an
  // interrupted call is tried again. A write of 0 bytes counts as a full disk.
  for (std::size_t done = 0; done < size;) {
    const long wrote = host::writeSome(fd, text + done, size - done);
    if (wrote > 0) {
      done += static_cast<std::size_t>(wrote);
      continue;
    }
    if (wrote < 0 && errno == EINTR) continue;
    fail(wrote < 0 ? errno : ENOSPC);
    // length still marks the end of the last whole line: with length 300 and 20 of 50 bytes
    // written, the file is cut back to 300.
    if (done > 0) {
      [[maybe_unused]] const int cut = host::truncate(fd, length);
    }
    return false;
  }
  length += static_cast<std::int64_t>(size);
  return true;
}

// Does nothing once the file is closed or a fault is set, so callers need not check. timeUs is not
// printed here; it only moves latestUs, and only after the line is written whole.
void SessionRecorder::line(std::int64_t timeUs, const char* format, ...) {
  if (fd < 0 || writeError != 0) return;
  // The longest line, 64 bytes, is 200 characters and its time.
  char text[256];
  va_list arguments;
  va_start(arguments, format);
  const int size = std::vsnprintf(text, sizeof text, format, arguments);
  va_end(arguments);
  // vsnprintf returns the length the full text needs, so a size of 256 or more means the line was
  // cut; it is refused, not written short.
  if (size < 0 || static_cast<std::size_t>(size) >= sizeof text) {
    fail(EOVERFLOW);
  } else if (writeWhole(text, static_cast<std::size_t>(size))) {
    latestUs = std::max(latestUs, timeUs);
    return;
  }
  sayFault();
}

// 150 bytes become lines of 64, 64 and 22, all with the same time; the parser keeps file order for
// equal times, so the bytes stay in sequence.
void SessionRecorder::bytes(std::int64_t timeUs, const std::uint8_t* bytes, int count) {
  if (count <= 0) return;
  // At most a line of bytes at a time: 64 of them fill 200 characters.
  for (int at = 0; at < count; at += 64) {
    char text[64 * 3 + 1];
    int length = 0;
    for (int i = at; i < count && i < at + 64; ++i)
      length += std::snprintf(text + length, sizeof text - length, " %02x", bytes[i]);
    line(timeUs, "%" PRId64 "us bytes%s\n", timeUs, text);
  }
}

void SessionRecorder::calendar(std::int64_t timeUs, std::int64_t seconds) {
  line(timeUs, "%" PRId64 "us calendar %" PRId64 "\n", timeUs, seconds);
}

void SessionRecorder::close(std::int64_t timeUs) { line(timeUs, "%" PRId64 "us close\n", timeUs); }

// A data line names no time, so 0 is passed, which never moves latestUs back.
void SessionRecorder::data(const char* name, std::uint64_t size, std::uint32_t crc) {
  line(0, "data %s %" PRIu64 " %08x\n", name, size, crc);
}

void SessionRecorder::ending(std::int64_t timeUs) { line(timeUs, "%" PRId64 "us ending\n", timeUs); }

void SessionRecorder::check(std::int64_t refresh, bool mode13h, std::uint32_t videoCrc,
                            std::uint32_t dacCrc) {
  line(refreshStartUs(refresh), "%" PRId64 " check %s %08x %08x\n", refresh, mode13h ? "13h" : "text",
       videoCrc, dacCrc);
}

// With no file open, this succeeds if nothing was recorded or the recording was discarded, and
// reports the fault if publish failed.
bool SessionRecorder::finish(std::int64_t timeUs, std::string& error) {
  if (fd < 0) {
    if (writeError == 0) return true;
    error = filePath + ": " + std::strerror(writeError);
    return false;
  }
  char text[64];
  const int size = std::snprintf(text, sizeof text, "%" PRId64 "us end\n", timeUs);
  // After an earlier fault no end line is written, since the lines stop short of the real end.
  if (writeError == 0 && writeWhole(text, static_cast<std::size_t>(size)))
    latestUs = std::max(latestUs, timeUs);
  // Closing can report a write error that was held back until then, so its result counts towards
  // whether the recording is whole.
  if (host::close(fd) != 0) fail(errno);
  fd = -1;
  // A resumed session that ended before its hand-over is placed now.
  if (!temporary.empty() && host::renameReplacing(temporary.c_str(), filePath.c_str()) != 0) {
    fail(errno);
    host::removeFile(temporary.c_str());
  }
  temporary.clear();
  if (writeError == 0) return true;
  error = filePath + ": " + std::strerror(writeError);
  return false;
}

namespace sessions {

namespace {
constexpr char prefix[] = "session-";
constexpr char suffix[] = ".keys";

// True if count digits stand at position at; text that is too short gives false.
bool digits(const std::string& text, std::size_t at, std::size_t count) {
  if (at + count > text.size()) return false;
  for (std::size_t i = at; i < at + count; ++i)
    if (text[i] < '0' || text[i] > '9') return false;
  return true;
}
}  // namespace

// A start time of 0 with attempt 3 gives session-19700101-000000-3.keys; attempt 1 adds no number.
std::string fileName(std::time_t began, int attempt) {
  std::tm utc{};
  host::utcTime(began, utc);
  char name[64];
  std::strftime(name, sizeof name, "session-%Y%m%d-%H%M%S", &utc);
  if (attempt > 1) std::snprintf(name + std::strlen(name), sizeof name - std::strlen(name), "-%d", attempt);
  return std::string(name) + suffix;
}

bool parseFileName(const std::string& name, std::string& orderKey) {
  // session-YYYYMMDD-HHMMSS[-N].keys, N from 2 to 99
  const std::size_t stamp = sizeof prefix - 1;
  // The stamp is 15 characters: 8 digits, a dash and 6 digits. The size test comes before the dash
  // is looked up by index.
  if (name.compare(0, stamp, prefix) != 0 || !digits(name, stamp, 8) || name.size() <= stamp + 15 ||
      name[stamp + 8] != '-' || !digits(name, stamp + 9, 6))
    return false;
  std::string rest = name.substr(stamp + 15);
  std::string attempt = "01";
  if (rest.size() > 1 && rest[0] == '-') {
    const std::size_t dot = rest.find('.');
    const std::string number = rest.substr(1, dot == std::string::npos ? std::string::npos : dot - 1);
    // Leading zeros and the number 1 are refused, so each attempt has just one valid spelling.
    if (number.empty() || number.size() > 2 || !digits(number, 0, number.size()) || number[0] == '0' ||
        number == "1")
      return false;
    // Padded to two digits so that keys sort as text in numeric order: 02 comes before 10, where a
    // bare 2 would come after it.
    attempt = number.size() == 1 ? "0" + number : number;
    rest = dot == std::string::npos ? "" : rest.substr(dot);
  }
  if (rest != suffix) return false;
  orderKey = name.substr(stamp, 15) + "-" + attempt;
  return true;
}

std::vector<std::string> list(const std::string& folder) {
  struct Found {
    std::int64_t writtenNs;
    std::string key, path;
    // Files with the same modification time fall back to the key, which orders them by the stamp
    // and attempt in their names.
    bool operator<(const Found& other) const {
      return writtenNs != other.writtenNs ? writtenNs < other.writtenNs : key < other.key;
    }
  };
  std::vector<Found> found;
  std::vector<std::string> names;
  host::folderNames(folder.c_str(), names);
  for (const std::string& name : names) {
    std::string key;
    if (!parseFileName(name, key)) continue;
    const std::string path = folder + "/" + name;
    host::Status status;
    if (!host::entryStatusOf(path.c_str(), status) || status.kind != host::Kind::regular) continue;
    found.push_back({status.writtenNs, key, path});
  }
  std::sort(found.begin(), found.end());
  std::vector<std::string> paths;
  for (Found& session : found) paths.push_back(std::move(session.path));
  return paths;
}

bool playTimeUs(const std::string& path, std::int64_t& timeUs) {
  std::string text, error;
  if (!files::readFile(path, text, error)) return false;
  // A line cut off by a crash or a full disk is no part of the recording.
  text.erase(text.rfind('\n') == std::string::npos ? 0 : text.rfind('\n') + 1);
  KeyScript script;
  if (!parseKeyScript(text, script, error)) return false;
  timeUs = script.lastUs;
  return true;
}

void prune(const std::string& folder, int keep, std::int64_t newTimeUs,
           const std::vector<std::string>& spared) {
  // Spared files are matched by identity, not by path text, so another spelling of the same path
  // still protects them.
  std::vector<host::Identity> sparedFiles;
  for (const std::string& path : spared) {
    host::Status status;
    if (!path.empty() && host::statusOf(path.c_str(), status)) sparedFiles.push_back(status.identity);
  }
  const std::vector<std::string> paths = list(folder);
  // Paths come oldest first: with 8 files and keep at 5, only indexes 0 to 2 are looked at. Adding
  // keep to i, instead of subtracting it from the size, avoids wrapping below zero when there are
  // fewer files than keep.
  for (std::size_t i = 0; i + keep < paths.size(); ++i) {
    host::Status status;
    if (!host::entryStatusOf(paths[i].c_str(), status)) continue;
    if (std::find(sparedFiles.begin(), sparedFiles.end(), status.identity) != sparedFiles.end()) continue;
    // A long session outweighs any number of short ones after it.
    std::int64_t playedUs = 0;
    // A file that cannot be measured is kept, and one exactly as long as the new session is
    // deleted. Skipped files are not made up for by deleting newer ones, so more than keep can
    // remain.
    if (!playTimeUs(paths[i], playedUs) || playedUs > newTimeUs) continue;
    host::removeFile(paths[i].c_str());
  }
}

}  // namespace sessions

}  // namespace velmora
