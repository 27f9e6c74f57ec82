/*
 * Formats the numbers and cell positions quoted in refusal messages.
 */
#include "map_fault.h"

namespace velmora::mapc {

std::string groupedNumber(long long value) {
  const std::string digits = std::to_string(value < 0 ? -value : value);
  std::string text = value < 0 ? "-" : "";
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // With 12345 the comma falls at i = 2, where three digits remain; i > 0 keeps 123 from
    // becoming ",123".
    if (i > 0 && (digits.size() - i) % 3 == 0) text += ',';
    text += digits[i];
  }
  return text;
}

std::string cellText(int column, int row) {
  return "cell (" + std::to_string(column) + ", " + std::to_string(row) + ")";
}

}  // namespace velmora::mapc
