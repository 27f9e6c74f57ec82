// velmora-maprender: a PNG of a compiled map file, whole or a region of it,
// for reviewing maps and for the README.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "map_fault.h"
#include "map_render.h"
#include "platform/png_writer.h"

namespace {

int usage() {
  std::fprintf(
      stderr,
      "usage: velmora-maprender [--region X,Y,W,H] [--upper] [--townspeople] [--exits] MAPFILE OUT.png\n"
      "       (the region in cells; the whole 240 x 200 map by default)\n");
  return 2;
}

int fail(const std::string& line) {
  std::fprintf(stderr, "%s\n", line.c_str());
  return 1;
}

bool parseRegion(const std::string& text, velmora::maprender::RenderRequest& request) {
  char end = 0;
  return std::sscanf(text.c_str(), "%d,%d,%d,%d%c", &request.column, &request.row, &request.columns,
                     &request.rows, &end) == 4;
}

}  // namespace

int main(int argc, char** argv) {
  velmora::maprender::RenderRequest request;
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--upper") {
      request.upper = true;
    } else if (argument == "--townspeople") {
      request.townspeople = true;
    } else if (argument == "--exits") {
      request.exits = true;
    } else if (argument == "--region" && i + 1 < argc) {
      if (!parseRegion(argv[++i], request)) return usage();
    } else if (argument.rfind("--", 0) == 0) {
      return usage();
    } else {
      files.push_back(argument);
    }
  }
  if (files.size() != 2) return usage();
  std::ifstream in(files[0], std::ios::binary);
  if (!in) return fail(files[0] + ": cannot be opened");
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  auto map = std::make_unique<velmora::mapc::CompiledMap>();
  if (!velmora::mapc::decodeMapFile(bytes, *map))
    return fail(files[0] + ": is " + velmora::mapc::groupedNumber(static_cast<long long>(bytes.size())) +
                " bytes; a map file is 414,813");
  velmora::maprender::Picture picture;
  std::string error;
  if (!velmora::maprender::renderMap(*map, request, picture, error)) return fail(files[0] + ": " + error);
  if (!velmora::writeRgbPng(files[1], picture.rgb.data(), picture.width, picture.height, error))
    return fail(files[1] + ": " + error);
  return 0;
}
