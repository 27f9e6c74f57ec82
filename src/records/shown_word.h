// A word in a message as it was typed when it is short and plain, else as
// quotedWord shows it: ordinary names read as they always have, and no word
// can flood or break the line.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

#include "records/quoted_word.h"

namespace velmora {

// Longer than this, a word is cut.
inline constexpr std::size_t plainWordBytes = 40;

inline std::string shownWord(std::string_view word) {
  const bool plain = !word.empty() && word.size() <= plainWordBytes &&
                     std::all_of(word.begin(), word.end(),
                                 [](char c) { return c > ' ' && c < 0x7F && c != '\'' && c != '\\'; });
  return plain ? std::string(word) : quotedWord(word);
}

}  // namespace velmora
