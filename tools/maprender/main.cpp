// velmora-maprender: a PNG of a compiled map file, whole or a region of it,
// for reviewing maps and for the README.
#include <charconv>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "map_fault.h"
#include "map_render.h"
#include "pictures/png_writer.h"
#include "platform/files.h"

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

// Four whole numbers separated by commas, nothing else; a number too big for
// an int is refused here rather than wrapped.
bool parseRegion(const std::string& text, velmora::maprender::RenderRequest& request) {
  int* fields[] = {&request.column, &request.row, &request.columns, &request.rows};
  const char* at = text.data();
  const char* end = at + text.size();
  for (int i = 0; i < 4; ++i) {
    if (i > 0) {
      if (at == end || *at != ',') return false;
      ++at;
    }
    const auto [next, error] = std::from_chars(at, end, *fields[i]);
    if (error != std::errc() || next == at) return false;
    at = next;
  }
  return at == end;
}

}  // namespace

int main(int argc, char** argv) {
  velmora::files::guardStandardStreams();
  velmora::maprender::RenderRequest request;
  std::string region;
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
      region = argv[++i];
      if (!parseRegion(region, request))
        return fail("--region " + region + ": give X,Y,W,H as four whole numbers of cells");
    } else if (argument.rfind("--", 0) == 0) {
      return usage();
    } else {
      files.push_back(argument);
    }
  }
  if (files.size() != 2) return usage();
  std::string bytes, error;
  if (!velmora::files::readFile(files[0], bytes, error)) return fail(error);
  const std::optional<velmora::MapFileView> map = velmora::MapFileView::over(bytes.data(), bytes.size());
  if (!map)
    return fail(files[0] + ": is " + velmora::mapc::groupedNumber(static_cast<long long>(bytes.size())) +
                " bytes; a map file is " + velmora::mapc::groupedNumber(velmora::mapFileBytes));
  velmora::maprender::Picture picture;
  if (!velmora::maprender::renderMap(*map, request, picture, error))
    return fail((region.empty() ? files[0] : "--region " + region) + ": " + error);
  // Whole or not at all: a full disk or a read-only folder leaves no half PNG.
  if (!velmora::writeRgbPng(files[1], picture.rgb.data(), picture.width, picture.height, error))
    return fail(error);
  return 0;
}
