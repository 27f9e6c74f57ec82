// A window session written as it is played: a key script the headless runner
// replays to the same frames (see key_script.h for its lines). The file is
// written in place and flushed at every line but the close (keys come at a
// person's pace, checks once a second of the game's clock), so a session that
// ends in a crash still leaves everything up to then; a temporary file renamed
// at the end would leave nothing.
#pragma once

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

namespace velmora {

// A check is written at every refresh that is a multiple of this: about one
// a second.
constexpr std::int64_t checkEveryRefreshes = 70;

class SessionRecorder {
 public:
  SessionRecorder() = default;
  SessionRecorder(const SessionRecorder&) = delete;
  SessionRecorder& operator=(const SessionRecorder&) = delete;
  ~SessionRecorder();

  // Opens path for writing: a regular file is emptied and written over, a new
  // one is made; a directory, FIFO or device is refused. With exclusive, an
  // existing file is refused too. firstLines begin the recording (each ends in
  // a newline), then 'repeat off'. False with "PATH: fault".
  bool open(const std::string& path, bool exclusive, const std::string& firstLines, std::string& error);
  bool isOpen() const { return stream != nullptr; }
  const std::string& path() const { return filePath; }

  void bytes(std::int64_t timeUs, const std::uint8_t* bytes, int count);
  void calendar(std::int64_t timeUs, std::int64_t seconds);
  void close(std::int64_t timeUs);
  // A data file the game opened, by its size and CRC-32.
  void data(const char* name, std::uint64_t size, std::uint32_t crc);
  // The key delivered at timeUs began the game's own ending.
  void ending(std::int64_t timeUs);
  // The display at the start of a refresh; the file is flushed with it.
  void check(std::int64_t refresh, bool mode13h, std::uint32_t videoCrc, std::uint32_t dacCrc);
  // Writes the end line and closes the file. False with "PATH: fault" when a
  // write failed at any point (the first failure is also said on stderr, as
  // the game plays on unrecorded).
  bool finish(std::int64_t timeUs, std::string& error);

 private:
  void line(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void fail(int error);
  void flush();

  std::FILE* stream = nullptr;
  std::string filePath;
  int writeError = 0;
};

// The state folder's sessions: session-YYYYMMDD-HHMMSS.keys by the UTC time a
// session began, -2, -3... after it for more in the same second.
namespace sessions {

constexpr int kept = 5;

std::string fileName(std::time_t began, int attempt);
// Whether name is one of ours, and its place in time order.
bool parseFileName(const std::string& name, std::string& orderKey);
// Our sessions in the folder, oldest first (full paths).
std::vector<std::string> list(const std::string& folder);
// Deletes all but the newest `keep` of our sessions; others' files are left.
void prune(const std::string& folder, int keep);

}  // namespace sessions

}  // namespace velmora
