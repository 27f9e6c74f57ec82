// A refused word is shown on one line, short and as text, whatever the input
// held: a gigabyte word, a newline, bytes that are not UTF-8, a terminal's
// control sequence.
#include "records/quoted_word.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace velmora {
namespace {

struct QuotedCase {
  const char* what;
  std::string_view word;
  const char* quoted;
};

TEST(QuotedWord, EscapesWhatIsNotPrintableText) {
  using namespace std::string_view_literals;
  const QuotedCase cases[] = {
      {"a plain word is kept", "maps.001", "'maps.001'"},
      {"an empty word shows its quotes", "", "''"},
      {"a newline cannot break the message", "a\nb", "'a\\nb'"},
      {"a CR and a tab are named", "a\r\tb", "'a\\r\\tb'"},
      {"a NUL is shown, not cut at", "a\0b"sv, "'a\\x00b'"},
      {"an escape sequence cannot reach the terminal", "\x1b[2J", "'\\x1B[2J'"},
      {"DEL is a control", "\x7f", "'\\x7F'"},
      {"0xFF is never UTF-8", "a\xff", "'a\\xFF'"},
      {"valid UTF-8 is kept", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x99\x82",
       "'caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x99\x82'"},
      {"a lone continuation byte", "\x80", "'\\x80'"},
      {"a sequence cut by the word's end", "a\xe2\x82", "'a\\xE2\\x82'"},
      {"an overlong slash", "\xc0\xaf", "'\\xC0\\xAF'"},
      {"an overlong three-byte form", "\xe0\x80\xaf", "'\\xE0\\x80\\xAF'"},
      {"a surrogate", "\xed\xa0\x80", "'\\xED\\xA0\\x80'"},
      {"past U+10FFFF", "\xf4\x90\x80\x80", "'\\xF4\\x90\\x80\\x80'"},
      {"a C1 control (CSI) is a terminal command too", "\xc2\x9b", "'\\xC2\\x9B'"},
      {"the first character after the C1 controls is kept", "\xc2\xa0", "'\xc2\xa0'"},
      {"a backslash and a quote are escaped so the text reads back", "it's a\\b", "'it\\'s a\\\\b'"},
  };
  for (const QuotedCase& c : cases) EXPECT_EQ(quotedWord(c.word), c.quoted) << c.what;
}

TEST(QuotedWord, CutsALongWordAfterItsFortiethCharacter) {
  const std::string forty(40, 'a');
  EXPECT_EQ(quotedWord(forty), "'" + forty + "'") << "forty characters are shown whole";
  EXPECT_EQ(quotedWord(forty + "b"), "'" + forty + "'...");
  // Characters, not bytes: a cut never splits a UTF-8 sequence or an escape.
  std::string euros;
  for (int i = 0; i < 41; ++i) euros += "\xe2\x82\xac";
  std::string fortyEuros;
  for (int i = 0; i < 40; ++i) fortyEuros += "\xe2\x82\xac";
  EXPECT_EQ(quotedWord(euros), "'" + fortyEuros + "'...");
  std::string newlines(41, '\n');
  std::string fortyEscaped;
  for (int i = 0; i < 40; ++i) fortyEscaped += "\\n";
  EXPECT_EQ(quotedWord(newlines), "'" + fortyEscaped + "'...");
}

TEST(QuotedWord, AnyWordGivesOneShortLine) {
  // The worst character costs four bytes (\xNN or a four-byte sequence).
  const std::string words[] = {std::string(1 << 20, '\xff'), std::string(1 << 20, '\n'),
                               std::string(10'240, 'w')};
  for (const std::string& word : words) {
    const std::string quoted = quotedWord(word);
    EXPECT_LE(quoted.size(), 4 * quotedWordCharacters + 5);
    EXPECT_EQ(quoted.find('\n'), std::string::npos);
    EXPECT_EQ(quoted.substr(quoted.size() - 3), "...");
  }
}

}  // namespace
}  // namespace velmora
