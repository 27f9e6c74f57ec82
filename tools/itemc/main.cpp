// velmora-items: "items.dat" from its CSV table, and the CSV of an existing
// "items.dat" so that it can be edited in a spreadsheet.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "item_table.h"

namespace {

bool readBytes(const std::string& path, std::string& bytes) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  return true;
}

bool writeBytes(const std::string& path, const void* bytes, std::size_t length) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(static_cast<const char*>(bytes), static_cast<std::streamsize>(length));
  return static_cast<bool>(file);
}

int fail(const std::string& message) {
  std::fprintf(stderr, "%s\n", message.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 || (std::strcmp(argv[1], "compile") != 0 && std::strcmp(argv[1], "decompile") != 0)) {
    std::fprintf(stderr, "usage: velmora-items compile ITEMS.csv items.dat\n"
                         "       velmora-items decompile items.dat ITEMS.csv\n");
    return 2;
  }
  const std::string input = argv[2], output = argv[3];
  std::string contents;
  if (!readBytes(input, contents)) return fail(input + ": " + std::strerror(errno));
  if (std::strcmp(argv[1], "compile") == 0) {
    std::vector<std::uint8_t> file;
    std::string error;
    if (!velmora::items::compileItemTable(contents, input, file, error)) return fail(error);
    if (!writeBytes(output, file.data(), file.size())) return fail(output + ": cannot be written");
  } else {
    const std::string csv =
        velmora::items::decompileItemTable(std::vector<std::uint8_t>(contents.begin(), contents.end()));
    if (!writeBytes(output, csv.data(), csv.size())) return fail(output + ": cannot be written");
  }
  return 0;
}
