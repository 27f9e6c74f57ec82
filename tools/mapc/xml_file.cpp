#include "xml_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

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
  std::string fault;
  std::FILE* file = files::openForReading(path.c_str(), fault);
  if (!file) refuse(sourceName(path), fault);
  std::string text;
  char block[65536];
  std::size_t got;
  while ((got = std::fread(block, 1, sizeof block, file)) > 0) text.append(block, got);
  const bool failed = std::ferror(file) != 0;
  const int readError = errno;
  std::fclose(file);
  if (failed) refuse(sourceName(path), std::string("cannot be read: ") + std::strerror(readError));
  return text;
}

std::string readFault(const std::filesystem::path& path) {
  std::string fault;
  std::FILE* file = files::openForReading(path.c_str(), fault);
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
