#include "records/quoted_word.h"

#include <cstdint>

namespace velmora {

namespace {

// The length of the valid UTF-8 sequence of a code point above ASCII at the
// word's start, or 0: no overlong form, no surrogate, nothing past U+10FFFF.
std::size_t utf8Length(std::string_view word) {
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(word[i]); };
  const std::uint8_t lead = byte(0);
  std::size_t length;
  std::uint32_t point;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    point = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    point = lead & 0x0Fu;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    point = lead & 0x07u;
  } else {
    return 0;
  }
  if (word.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0u) != 0x80u) return 0;
    point = point << 6 | (byte(i) & 0x3Fu);
  }
  constexpr std::uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (point < smallest[length] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return 0;
  // The C1 controls are commands to a terminal, as the C0 ones are.
  if (point <= 0x9F) return 0;
  return length;
}

}  // namespace

std::string quotedWord(std::string_view word) {
  std::string quoted = "'";
  std::size_t shown = 0;
  std::size_t at = 0;
  for (; at < word.size() && shown < quotedWordCharacters; ++shown) {
    const auto byte = static_cast<std::uint8_t>(word[at]);
    if (byte >= 0x20 && byte < 0x7F) {
      if (byte == '\\' || byte == '\'') quoted += '\\';
      quoted += static_cast<char>(byte);
      ++at;
      continue;
    }
    if (byte == '\n' || byte == '\r' || byte == '\t') {
      quoted += byte == '\n' ? "\\n" : byte == '\r' ? "\\r" : "\\t";
      ++at;
      continue;
    }
    const std::size_t length = byte >= 0x80 ? utf8Length(word.substr(at)) : 0;
    if (length > 0) {
      quoted.append(word.substr(at, length));
      at += length;
      continue;
    }
    constexpr char digits[] = "0123456789ABCDEF";
    quoted += "\\x";
    quoted += digits[byte >> 4];
    quoted += digits[byte & 0x0F];
    ++at;
  }
  quoted += '\'';
  if (at < word.size()) quoted += "...";
  return quoted;
}

}  // namespace velmora
