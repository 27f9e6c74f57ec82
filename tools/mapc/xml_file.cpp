#include "xml_file.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "map_fault.h"

namespace velmora::mapc {

std::string sourceName(const std::filesystem::path& path) { return path.lexically_normal().generic_string(); }

void loadXmlFile(const std::filesystem::path& path, pugi::xml_document& document) {
  const std::string name = sourceName(path);
  std::ifstream in(path, std::ios::binary);
  if (!in) refuse(name, "cannot be opened");
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const pugi::xml_parse_result result = document.load_buffer(text.data(), text.size());
  if (!result) {
    const auto offset = static_cast<std::size_t>(result.offset);
    const long long line =
        1 + std::count(text.begin(),
                       text.begin() + static_cast<std::ptrdiff_t>(std::min(offset, text.size())), '\n');
    refuse(name, "line " + std::to_string(line) + ": " + result.description());
  }
}

}  // namespace velmora::mapc
