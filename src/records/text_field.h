// Text kept in the fixed-width fields of the game's records: an item's name, a
// party member's, a map's exit names. A field holds its text up to a NUL, or
// fills the field with none, so every read of one is bounded by its width.
#pragma once

#include <cstddef>
#include <string_view>

namespace velmora {

// A text field read up to its NUL, never past the end of the field.
inline std::string_view fieldText(const char* field, std::size_t fieldBytes) {
  std::size_t length = 0;
  while (length < fieldBytes && field[length] != '\0') ++length;
  return {field, length};
}

}  // namespace velmora
