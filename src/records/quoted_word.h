// A word someone gave, as a one-line message shows it: in single quotes, cut
// after a few dozen characters and with every byte that is not printable
// ASCII or valid UTF-8 escaped, so no argument can flood or break the line.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace velmora {

namespace quoted_word_detail {

// The length of the valid UTF-8 character at text[at] of two or more bytes,
// or 0: overlong forms, surrogates and code points past U+10FFFF are not.
inline std::size_t utf8Length(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // the second byte's range
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (at + length > text.size() || byte(at + 1) < low || byte(at + 1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i)
    if (byte(at + i) < 0x80 || byte(at + i) > 0xBF) return 0;
  // U+0080..U+009F are control characters too.
  if (lead == 0xC2 && byte(at + 1) <= 0x9F) return 0;
  return length;
}

}  // namespace quoted_word_detail

inline constexpr std::size_t quotedWordCharacters = 40;

inline std::string quotedWord(std::string_view word) {
  static constexpr char hex[] = "0123456789abcdef";
  std::string shown = "'";
  std::size_t at = 0;
  for (std::size_t characters = 0; at < word.size() && characters < quotedWordCharacters; ++characters) {
    const char c = word[at];
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\n') {
      shown += "\\n";
    } else if (c == '\t') {
      shown += "\\t";
    } else if (c == '\\' || c == '\'') {
      shown += '\\';
      shown += c;
    } else if (byte >= 0x20 && byte < 0x7F) {
      shown += c;
    } else if (const std::size_t length = quoted_word_detail::utf8Length(word, at); length > 0) {
      shown.append(word.substr(at, length));
      at += length;
      continue;
    } else {
      shown += "\\x";
      shown += hex[byte >> 4];
      shown += hex[byte & 15];
    }
    ++at;
  }
  shown += '\'';
  if (at < word.size()) shown += "...";
  return shown;
}

}  // namespace velmora
