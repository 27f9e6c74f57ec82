// What a display shows for the VGA DAC's 6-bit components: the 8-bit value
// with the top bits repeated below, so 0 stays 0 and 63 becomes 255. No
// dependencies, so the tools can use it too.
#pragma once

#include <cstdint>

namespace velmora {

constexpr std::uint8_t dacTo8Bit(std::uint8_t component) {
  return static_cast<std::uint8_t>((component << 2) | (component >> 4));
}

}  // namespace velmora
