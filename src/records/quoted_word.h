// A word from an input, quoted for a one-line message: a refusal names what
// it refused, but a word of a gigabyte, a newline or bytes that are not text
// must not make the message long, break it in two or upset a terminal.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace velmora {

// The most characters of a word a message shows; a longer word is cut and
// followed by "..." after its closing quote.
constexpr std::size_t quotedWordCharacters = 40;

// The word in single quotes, cut to quotedWordCharacters characters and
// escaped: \n, \r, \t, \\, \' and \xNN for any other byte that is a control
// (C0, DEL, C1) or not part of valid UTF-8. Printable ASCII and valid UTF-8
// are kept as they are. The result is at most 4 bytes a character plus five.
std::string quotedWord(std::string_view word);

}  // namespace velmora
