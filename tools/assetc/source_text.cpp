/*
 * Gets a source file's bytes through files::readFile, turning a failure into an AssetError, and
 * gives the text readers small helpers that work on a string_view. splitLines, splitWords and
 * trimmed copy no characters: what they return points into the caller's text, which must outlive
 * it. Lines have to be split before words, since splitWords knows only spaces and tabs as
 * separators.
 */
#include "assetc/source_text.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "assetc/asset_error.h"
#include "platform/files.h"

namespace velmora::assetc {

std::string sourceName(const std::filesystem::path& path) { return path.generic_string(); }

namespace {

// Only a regular file is read: a folder, a FIFO, a device or a dangling link
// in the art folder is refused by name instead of aborting or waiting.
std::string readWholeFile(const std::filesystem::path& path) {
  std::string bytes, error;
  if (files::readFile(path.string(), bytes, error)) return bytes;
  const std::string prefix = path.string() + ": ";  // readFile names the path; AssetError does too
  throw AssetError(sourceName(path), error.starts_with(prefix) ? error.substr(prefix.size()) : error);
}

}  // namespace

std::vector<std::uint8_t> readSourceBytes(const std::filesystem::path& path) {
  const std::string text = readWholeFile(path);
  return std::vector<std::uint8_t>(text.begin(), text.end());
}

std::string readSourceText(const std::filesystem::path& path) { return readWholeFile(path); }

std::optional<std::string> hiddenTextFault(std::string_view text) {
  if (text.starts_with("\xEF\xBB\xBF"))
    return "line 1: a UTF-8 byte-order mark starts the file; save it without one";
  const std::size_t nul = text.find('\0');
  if (nul == std::string_view::npos) return std::nullopt;
  const auto line = std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(nul), '\n') + 1;
  return "line " + std::to_string(line) + ": a NUL byte (0x00), which no editor shows; remove it";
}

std::string printable(std::string_view text) {
  std::string shown;
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 32 && byte <= 126) {
      shown += c;
    } else {
      char code[8];
      std::snprintf(code, sizeof code, "\\x%02X", byte);
      shown += code;
    }
  }
  return shown;
}

std::vector<std::string_view> splitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    // The last line had no newline. If the text ends in one, the loop ends by itself, so "a\n"
    // gives one line and "a\n\n" gives two.
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

static bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::vector<std::string_view> splitWords(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && isBlank(line[i])) ++i;
    const std::size_t start = i;
    while (i < line.size() && !isBlank(line[i])) ++i;
    // Blanks at the end of the line leave nothing between start and i, which must not become an
    // empty word.
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return text;
}

std::optional<int> parseDecimal(std::string_view word) {
  // from_chars alone would accept a leading '-' and stop quietly at junk.
  if (word.empty() || word.size() > 6) return std::nullopt;
  for (char c : word) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  int value = 0;
  // At most six digits get here, so the value is at most 999999 and fits an int, and the result of
  // from_chars needs no check. "007" gives 7.
  std::from_chars(word.data(), word.data() + word.size(), value);
  return value;
}

}  // namespace velmora::assetc
