#include "support/run_program.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "support/map_file.h"

namespace velmora::testing {

std::string readWholeFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream contents;
  contents << file.rdbuf();
  return contents.str();
}

static std::string quoted(const std::string& word) {
  std::string result = "'";
  for (char c : word) result += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return result + "'";
}

ProgramRun runHeadless(const std::filesystem::path& folder, const std::vector<std::string>& arguments) {
  const auto out = folder / ".stdout";
  const auto err = folder / ".stderr";
  std::string command = "cd ";
  command += quoted(folder.string());
  command += " && ";
  command += quoted(VELMORA_HEADLESS);
  for (const auto& argument : arguments) {
    command += ' ';
    command += quoted(argument);
  }
  command += " >";
  command += quoted(out.string());
  command += " 2>";
  command += quoted(err.string());
  const int raw = std::system(command.c_str());
  ProgramRun run;
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  run.out = readWholeFile(out);
  run.err = readWholeFile(err);
  std::filesystem::remove(out);
  std::filesystem::remove(err);
  return run;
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
  MapFile().write(folder / "maps.001");
}

}  // namespace velmora::testing
