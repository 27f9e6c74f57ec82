// A window session written as it is played: a key script the headless runner
// replays to the same frames (see key_script.h for its lines). The file is
// written in place, one whole line at a time (keys come at a person's pace,
// checks once a second of the game's clock), so a session that ends in a
// crash still leaves everything up to then; a temporary file renamed at the
// end would leave nothing.
//
// It is still placed as the runner's outputs are: made under a temporary name
// beside its destination, its first lines written, then renamed into place,
// so a destination that is a link is replaced, not followed, and nothing is
// left where the recording could not be started. A resumed session's
// recording into a file of the player's stays under its temporary name until
// the hand-over (publish), so a replay that diverges removes it (discard) and
// leaves the old file of that name alone; a new name is claimed at once, and
// discard removes it as well.
// A line that cannot be written whole is cut off again and ends the
// recording: the file never ends mid-line.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace velmora {

// A check is written at every refresh that is a multiple of this: about one
// a second.
constexpr std::int64_t checkEveryRefreshes = 70;

class SessionRecorder {
 public:
  // Where the recording goes once its first lines are written.
  enum class Placing {
    replace,       // renamed over the destination at once
    replaceLater,  // kept under its temporary name until publish()
    newName,       // renamed into place at once, only where nothing has that name
  };

  SessionRecorder() = default;
  SessionRecorder(const SessionRecorder&) = delete;
  SessionRecorder& operator=(const SessionRecorder&) = delete;
  ~SessionRecorder();

  // Starts a recording for path: firstLines (each ends in a newline), then
  // 'repeat off'. A directory, FIFO or device at path is refused, and with
  // newName anything at all (nameTaken() then says so). False with
  // "PATH: fault", and nothing is left behind.
  bool open(const std::string& path, Placing placing, const std::string& firstLines, std::string& error);
  bool isOpen() const { return fd >= 0; }
  bool nameTaken() const { return taken; }
  const std::string& path() const { return filePath; }

  // Puts a recording opened with replaceLater into place; nothing for the
  // others. On failure the recording is removed and the fault said once.
  bool publish();
  // Closes and removes the recording, wherever it stands; its faults go
  // with it.
  void discard();
  // A write or the placing failed: the recording is not whole.
  bool failed() const { return writeError != 0; }

  void bytes(std::int64_t timeUs, const std::uint8_t* bytes, int count);
  void calendar(std::int64_t timeUs, std::int64_t seconds);
  void close(std::int64_t timeUs);
  // A data file the game opened, by its size and CRC-32.
  void data(const char* name, std::uint64_t size, std::uint32_t crc);
  // The key delivered at timeUs began the game's own ending.
  void ending(std::int64_t timeUs);
  // The display at the start of a refresh.
  void check(std::int64_t refresh, bool mode13h, std::uint32_t videoCrc, std::uint32_t dacCrc);
  // Writes the end line, closes the file and puts it in place if it is not
  // yet. False with "PATH: fault" when the recording is not whole; a fault
  // met before the end was said on stderr as it happened (faultSaid()), as
  // the game played on unrecorded.
  bool finish(std::int64_t timeUs, std::string& error);
  bool faultSaid() const { return said; }
  // The latest time a line written names: the session's length so far.
  std::int64_t lastUs() const { return latestUs; }

 private:
  void line(std::int64_t timeUs, const char* format, ...) __attribute__((format(printf, 3, 4)));
  bool writeWhole(const char* text, std::size_t size);
  void fail(int error);
  void sayFault();
  void closeFile();

  int fd = -1;
  std::string filePath;     // the destination
  std::string temporary;    // the name it has until it is in place; empty once there
  std::int64_t length = 0;  // bytes written whole
  std::int64_t latestUs = -1;
  int writeError = 0;
  bool taken = false;
  bool said = false;
};

// The state folder's sessions: session-YYYYMMDD-HHMMSS.keys by the UTC time a
// session began, -2, -3... after it for more in the same second.
namespace sessions {

constexpr int kept = 5;

std::string fileName(std::time_t began, int attempt);
// Whether name is one of ours, and its place among the names of one second.
bool parseFileName(const std::string& name, std::string& orderKey);
// Our sessions in the folder, in the order they were last written (their
// modification time; a name says when a session began, and a name can lie),
// oldest first (full paths).
std::vector<std::string> list(const std::string& folder);
// A recording's play time: the latest time its lines name (a cut last line
// aside); false when it cannot be read as a recording.
bool playTimeUs(const std::string& path, std::int64_t& timeUs);
// The keeping rule, once a session has ended: all but the newest `keep` of
// our sessions are deleted, except the spared paths (the session just
// recorded, the one it resumed) and any that played longer than newTimeUs or
// cannot be measured. Others' files are left.
void prune(const std::string& folder, int keep, std::int64_t newTimeUs,
           const std::vector<std::string>& spared);

}  // namespace sessions

}  // namespace velmora
