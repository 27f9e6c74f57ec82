/*
 * Sums bytes through a table, built at compile time, that holds the result of eight single-bit
 * steps for each byte value.
 */
#include "sessions/crc32.h"

#include <array>

namespace velmora {

namespace {
// The reflected polynomial 0xEDB88320, a byte at a time.
constexpr std::array<std::uint32_t, 256> crcTable = [] {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}();
}  // namespace

std::uint32_t crc32Of(std::uint32_t crc, const void* bytes, std::size_t count) {
  const auto* at = static_cast<const std::uint8_t*>(bytes);
  // Undoes the inversion that ended the last call, so pieces summed in turn give the sum of the
  // whole.
  crc = ~crc;
  for (std::size_t i = 0; i < count; ++i) crc = crcTable[(crc ^ at[i]) & 0xFFu] ^ (crc >> 8);
  return ~crc;
}

}  // namespace velmora
