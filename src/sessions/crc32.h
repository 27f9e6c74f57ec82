// The CRC-32 that recordings and traces note (zlib's, the PNG one), kept
// here so that the page, which has no zlib, sums the display as the runner does.
#pragma once

#include <cstddef>
#include <cstdint>

namespace velmora {

// The CRC-32 of bytes, continuing from crc (0 to begin).
std::uint32_t crc32Of(std::uint32_t crc, const void* bytes, std::size_t count);

}  // namespace velmora
