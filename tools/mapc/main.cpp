// velmora-mapc: compiles a Tiled map into the game's map file, or checks a
// whole world of maps together. A refused source gets one line on stderr and
// exit status 1.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "map_compiler.h"
#include "platform/files.h"
#include "world_check.h"

namespace {

int usage() {
  std::fprintf(stderr,
               "usage: velmora-mapc --items ITEMS.csv MAP.tmx OUTDIR\n"
               "       velmora-mapc --check-world [--trying MAP.tmx] --items ITEMS.csv MAP.tmx...\n"
               "       velmora-mapc --start-of --items ITEMS.csv MAP.tmx\n"
               "--trying MAP.tmx  the map being played, one of those checked: if no exit the hero\n"
               "                  can reach leads into it yet, that is a warning, not a fault, and\n"
               "                  its exits are judged from where the play starts it\n");
  return 2;
}

int fail(const std::string& line) {
  std::fprintf(stderr, "%s\n", line.c_str());
  return 1;
}

int compileOne(const velmora::mapc::ItemNames& items, const std::string& tmx,
               const std::filesystem::path& outDir) {
  velmora::mapc::MapBuild build;
  std::string error;
  if (!velmora::mapc::compileMap(tmx, items, build, error) || !velmora::mapc::checkMap(build, error))
    return fail(error);
  const std::vector<std::uint8_t> file = velmora::mapc::encodeMapFile(*build.map);
  const std::string target = (outDir / build.output).generic_string();
  // Written whole under a temporary name or not at all: a full disk or a
  // read-only folder leaves the previous map file, never half of a new one.
  if (!velmora::files::writeFile(target, file.data(), file.size(), error)) return fail(error);
  return 0;
}

// Which of the maps is the one tried: the same file, however its path is written.
std::optional<std::size_t> triedMap(const std::vector<std::string>& maps, const std::string& trying) {
  for (std::size_t i = 0; i < maps.size(); ++i) {
    std::error_code fault;
    if (std::filesystem::equivalent(maps[i], trying, fault)) return i;
  }
  return std::nullopt;
}

int checkWorld(const velmora::mapc::ItemNames& items, const std::vector<std::string>& maps,
               const std::string& trying) {
  std::vector<velmora::mapc::MapBuild> builds(maps.size());
  std::string error;
  for (std::size_t i = 0; i < maps.size(); ++i)
    if (!velmora::mapc::compileMap(maps[i], items, builds[i], error)) return fail(error);
  std::optional<std::size_t> tried;
  if (!trying.empty() && !(tried = triedMap(maps, trying))) {
    std::fprintf(stderr, "velmora-mapc: --trying %s: not one of the maps checked\n", trying.c_str());
    return 2;
  }
  // Every finding, one line each, so that one build shows all there is to fix.
  const velmora::mapc::WorldFindings findings = velmora::mapc::findWorldFaults(builds, tried);
  for (const std::string& fault : findings.faults) std::fprintf(stderr, "%s\n", fault.c_str());
  for (const std::string& warning : findings.warnings) std::fprintf(stderr, "%s\n", warning.c_str());
  return findings.faults.empty() ? 0 : 1;
}

// The map file's name and, when the map has a start object, its cell: what
// `velmora --map NAME --at COLUMN,ROW` needs to try the map.
int printStart(const velmora::mapc::ItemNames& items, const std::string& tmx) {
  velmora::mapc::MapBuild build;
  std::string error;
  if (!velmora::mapc::compileMap(tmx, items, build, error) || !velmora::mapc::checkMap(build, error))
    return fail(error);
  if (build.playStart)
    std::printf("%s %d,%d\n", build.output.c_str(), build.playStart->column, build.playStart->row);
  else
    std::printf("%s\n", build.output.c_str());
  return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : fail("standard output: write failed");
}

}  // namespace

int main(int argc, char** argv) {
  velmora::files::guardStandardStreams();
  std::vector<std::string> arguments(argv + 1, argv + argc);
  bool world = false, startOf = false;
  std::string itemsPath, trying;
  std::vector<std::string> rest;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    if (arguments[i] == "--check-world") {
      world = true;
    } else if (arguments[i] == "--start-of") {
      startOf = true;
    } else if (arguments[i] == "--items" && i + 1 < arguments.size()) {
      itemsPath = arguments[++i];
    } else if (arguments[i] == "--trying" && i + 1 < arguments.size()) {
      trying = arguments[++i];
    } else if (arguments[i].rfind("--", 0) == 0) {
      return usage();
    } else {
      rest.push_back(arguments[i]);
    }
  }
  if (itemsPath.empty() || (world && startOf) || (!world && !trying.empty()) ||
      (world ? rest.empty() : rest.size() != (startOf ? 1u : 2u)))
    return usage();
  velmora::mapc::ItemNames items;
  std::string error;
  if (!items.load(itemsPath, error)) return fail(error);
  if (startOf) return printStart(items, rest[0]);
  return world ? checkWorld(items, rest, trying) : compileOne(items, rest[0], rest[1]);
}
