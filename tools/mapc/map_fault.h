// How the map compiler refuses a source: one line naming the file, the place
// and the fault. Thrown inside the compiler and caught where it hands back its
// result, so callers only ever see a bool and the line.
#pragma once

#include <string>
#include <utility>

namespace velmora::mapc {

struct MapFault {
  std::string line;
};

[[noreturn]] inline void refuse(const std::string& file, const std::string& fault) {
  throw MapFault{file + ": " + fault};
}

// 2140 -> "2,140", the way sizes read in messages.
std::string groupedNumber(long long value);

// "cell (12, 40)".
std::string cellText(int column, int row);

}  // namespace velmora::mapc
