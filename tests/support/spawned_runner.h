// Runs the built velmora-headless the way a shell can leave it: a standard
// stream closed (`>&-`) or a pipe whose reader has gone (`| head -1`), a file
// size limit standing in for a full disk, and the default signal actions, so
// that nothing the test process inherited changes what the runner meets.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "support/run_program.h"

namespace velmora::testing {

enum class Stream { file, closed, brokenPipe };

struct Spawn {
  std::vector<std::string> arguments;
  Stream in = Stream::file, out = Stream::file, err = Stream::file;  // file: /dev/null for in
  long fileSizeLimit = -1;                                           // bytes, or no limit
  bool unprivileged = false;  // as a user whom read-only folders stop (support/scratch_nodes.h)
};

// Runs in `folder`; standard output and error go to files beside it, and
// come back in the run when captured.
ProgramRun spawnHeadless(const std::filesystem::path& folder, const Spawn& spawn);

}  // namespace velmora::testing
