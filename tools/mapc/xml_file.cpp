/*
 * Reads source files whole and parses them as XML. loadXmlFile gets its text through
 * readSourceFile, and both pass failures to refuse under the tidied path, counting on it not to
 * return. readFault instead hands the reason back to its caller.
 */
#include "xml_file.h"

#include <algorithm>
#include <cstdio>

#include "map_fault.h"
#include "platform/files.h"

namespace velmora::mapc {
namespace {

long long lineOf(const std::string& text, std::size_t offset) {
  return 1 + std::count(text.begin(),
                        text.begin() + static_cast<std::ptrdiff_t>(std::min(offset, text.size())), '\n');
}

}  // namespace

std::string sourceName(const std::filesystem::path& path) { return path.lexically_normal().generic_string(); }

std::string readSourceFile(const std::filesystem::path& path) {
  std::string text, fault;
  if (!files::readFileOrFault(path.c_str(), text, fault)) refuse(sourceName(path), fault);
  return text;
}

std::string readFault(const std::filesystem::path& path) {
  std::string fault;
  std::FILE* file = files::openForReading(path.c_str(), fault);
  // This compares against the exact wording openForReading gives, so a change there alters the
  // message here.
  if (!file) return fault == "no such file" ? "cannot be opened" : fault;
  std::fclose(file);
  return "";
}

void loadXmlFile(const std::filesystem::path& path, pugi::xml_document& document) {
  const std::string name = sourceName(path);
  const std::string text = readSourceFile(path);
  // XML has no NUL at all; the parser would take one for the end of the text
  // and report whatever that cut off instead.
  if (const std::size_t nul = text.find('\0'); nul != std::string::npos)
    refuse(name, "line " + std::to_string(lineOf(text, nul)) + ": byte 0x00 (NUL), which XML does not allow");
  const pugi::xml_parse_result result = document.load_buffer(text.data(), text.size());
  if (!result)
    refuse(name, "line " + std::to_string(lineOf(text, static_cast<std::size_t>(result.offset))) + ": " +
                     result.description());
}

}  // namespace velmora::mapc
