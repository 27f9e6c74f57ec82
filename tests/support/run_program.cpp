/*
 * Fills a folder with the data files the program needs, starts it there through spawnHeadless, and
 * reads back the files it leaves.
 */
#include "support/run_program.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "support/map_file.h"
#include "support/spawned_runner.h"

namespace velmora::testing {

std::string readWholeFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream contents;
  // A file that is missing or empty gives an empty string, not an error.
  contents << file.rdbuf();
  return contents.str();
}

ProgramRun runHeadless(const std::filesystem::path& folder, const std::vector<std::string>& arguments) {
  Spawn spawn;
  spawn.arguments = arguments;
  return spawnHeadless(folder, spawn);
}

void writeEmptyItemDatabase(const TemporaryFolder& folder) {
  folder.write("items.dat", std::string(82500, '\0'));
}

}  // namespace velmora::testing

namespace velmora::testing {

void writeIntroTiles(const TemporaryFolder& folder) { folder.write("intro.tdx", std::string(58880, '\0')); }

void writeSmallWorld(const TemporaryFolder& folder) {
  writeEmptyItemDatabase(folder);
  writeIntroTiles(folder);
  // The default room: floor in columns 10 to 40 and rows 7 to 30, with no exits or townspeople.
  MapFile().write(folder / "maps.001");
}

}  // namespace velmora::testing
