// Runs the built velmora-headless the way a shell can leave it: a standard
// stream closed (`>&-`) or a pipe whose reader has gone (`| head -1`), a file
// size limit standing in for a full disk, and the default signal actions, so
// that nothing the test process inherited changes what the runner meets.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace velmora::testing {

enum class Stream { file, closed, brokenPipe };

struct Spawn {
  std::vector<std::string> arguments;
  Stream in = Stream::file, out = Stream::file, err = Stream::file;  // file: /dev/null for in
  long fileSizeLimit = -1;                                           // bytes, or no limit
};

struct SpawnedRun {
  int status = -1;       // the exit status, or 128 + the signal that ended it
  std::string out, err;  // when captured to files
};

// Runs in `folder`; standard output and error go to files beside it.
SpawnedRun spawnHeadless(const std::filesystem::path& folder, const Spawn& spawn);

}  // namespace velmora::testing
