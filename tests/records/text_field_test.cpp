// A record's text field ends at its NUL or at its width, whichever comes
// first: text stored right after a full field must never join it.
#include "records/text_field.h"

#include <gtest/gtest.h>

#include <string_view>

namespace velmora {
namespace {

struct FieldCase {
  const char* what;
  const char* bytes;  // the field and what lies after it in the record
  std::size_t width;
  std::string_view text;
};

TEST(TextField, EndsAtItsNulOrItsWidth) {
  const FieldCase cases[] = {
      {"a NUL inside the field ends it", "ab\0cdXY", 5, "ab"},
      {"a full field has no NUL and ends at its width", "abcdXYZ", 4, "abcd"},
      {"a NUL at the first byte is an empty text", "\0bcdXYZ", 4, ""},
      {"a NUL on the last byte leaves the rest", "abc\0XYZ", 4, "abc"},
      {"a field of no bytes reads nothing", "abcdXYZ", 0, ""},
  };
  for (const FieldCase& c : cases) {
    const std::string_view text = fieldText(c.bytes, c.width);
    EXPECT_EQ(text, c.text) << c.what;
    EXPECT_EQ(text.data(), c.bytes) << c.what << ": the text is read in place";
  }
}

}  // namespace
}  // namespace velmora
