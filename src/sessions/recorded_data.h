// What a recording's replay depends on besides its keys: the game's version
// and every data file the game opened, each by its size and CRC-32. A resume
// and a headless replay compare them with the files as they are now before
// replaying anything, so a player learns which file changed instead of only
// the refresh where the replay went another way.
#pragma once

#include <cstdint>
#include <string>

#include "sessions/key_script.h"

namespace velmora {

struct DataDigest {
  std::uint64_t size = 0;
  std::uint32_t crc = 0;
};

// The digest of the regular file at path; false when it cannot be read.
bool digestFile(const char* path, DataDigest& digest);

// The data files a recording has noted, so each is noted once: a map the
// hero enters again is the file already noted. Fixed room; past it nothing
// more is noted (a replay then simply checks fewer files).
class NotedDataFiles {
 public:
  // True the first time name is offered, while there is room.
  bool first(const char* name);

 private:
  static constexpr int room = 64;
  static constexpr int nameBytes = 65;
  char names[room][nameBytes] = {};
  int count = 0;
};

// How the recording's version and data files differ from this game's: one
// line each ("maps.001 has changed since this session was recorded"), each
// ending in a newline; empty when nothing differs or nothing was noted. The
// files are looked up as the game opens them.
std::string changesSinceRecording(const KeyScript& script, const char* version);

}  // namespace velmora
