// The sessions' own CRC-32 must be zlib's to the bit: recordings and traces
// made before it, and the runner's traces, are summed with zlib.
#include "sessions/crc32.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>

namespace velmora {
namespace {

TEST(Crc32, AgreesWithZlibWholeAndInPieces) {
  std::string allBytes;
  for (int i = 0; i < 256 * 3; ++i) allBytes += static_cast<char>(i * 7 + 1);
  const std::string cases[] = {"", "a", "123456789", std::string(64000, '\0'), allBytes};
  for (const std::string& bytes : cases) {
    const auto* data = reinterpret_cast<const Bytef*>(bytes.data());
    const auto expected = static_cast<std::uint32_t>(crc32(0L, data, static_cast<uInt>(bytes.size())));
    EXPECT_EQ(crc32Of(0, bytes.data(), bytes.size()), expected) << bytes.size() << " bytes";
    const std::size_t half = bytes.size() / 2;
    EXPECT_EQ(crc32Of(crc32Of(0, bytes.data(), half), bytes.data() + half, bytes.size() - half), expected)
        << bytes.size() << " bytes in two pieces";
  }
  EXPECT_EQ(crc32Of(0, "123456789", 9), 0xCBF43926u);  // the check value every CRC-32 table gives
}

}  // namespace
}  // namespace velmora
