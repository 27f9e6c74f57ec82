// Runs the built velmora-headless in a folder of its own and collects what it
// printed, as a player's shell would see it.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "support/temporary_folder.h"

namespace velmora::testing {

struct ProgramRun {
  int status = -1;  // the exit status, or 128 + the signal that ended it
  std::string out;
  std::string err;
};

// Runs velmora-headless with the given arguments, its working directory set to
// folder: spawnHeadless (support/spawned_runner.h) with no stream changed.
ProgramRun runHeadless(const std::filesystem::path& folder, const std::vector<std::string>& arguments);

std::string readWholeFile(const std::filesystem::path& path);

// An "items.dat" of the right size, every record empty.
void writeEmptyItemDatabase(const TemporaryFolder& folder);

// The title's tiles, all black.
void writeIntroTiles(const TemporaryFolder& folder);

// The empty item table, the title's tiles and a "maps.001" of one walled room.
void writeSmallWorld(const TemporaryFolder& folder);

// A whole run as fast as the keys allow: Space skips the fire and the scrolls
// and passes every text box, Enter ends the title after its first line, Esc
// leaves the map.
inline constexpr const char* straightThroughKeys = "1 down Space\n1 down Enter\n1 down Esc\n";

}  // namespace velmora::testing
