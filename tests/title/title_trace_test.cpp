// The fire's schedule as the headless runner's trace shows it: the refresh the
// fire palette appears and the one the credits palette replaces it.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <sstream>

#include "assets/assets.h"
#include "support/run_program.h"

namespace velmora {
namespace {

std::string crcOf(const std::uint8_t* palette) {
  char hex[9];
  std::snprintf(hex, sizeof hex, "%08lx", crc32(0L, palette, paletteBytes));
  return hex;
}

// The first trace row whose DAC is the given palette, or -1.
long firstRowWithDac(const std::string& trace, const std::string& crc) {
  std::istringstream rows(trace);
  std::string row;
  std::getline(rows, row);
  while (std::getline(rows, row)) {
    std::istringstream fields(row);
    std::string field[6];
    for (auto& f : field) std::getline(fields, f, ',');
    if (field[5] == crc) return std::stol(field[0]);
  }
  return -1;
}

TEST(TitleTrace, FireRunsItsBurningAndDyingPassesOneRetraceEach) {
  const struct {
    const char* keys;
    long refreshes;  // from the fire palette to the credits palette
  } cases[] = {
      {"", 1 + 216 + 70 + 1},              // the seeded frame, the passes, the credits' own wait
      {"1 down Space\n", 1 + 0 + 70 + 1},  // Space skips the burning passes only
  };
  for (const auto& c : cases) {
    testing::TemporaryFolder folder;
    testing::writeSmallWorld(folder);
    folder.write("keys", c.keys);
    const auto run = testing::runHeadless(
        folder.path(), {"--keys", "keys", "--max-refreshes", "700", "--trace", "trace.csv"});
    EXPECT_EQ(run.status, 124);
    const std::string trace = testing::readWholeFile(folder / "trace.csv");
    const long fire = firstRowWithDac(trace, crcOf(firePalette));
    const long credits = firstRowWithDac(trace, crcOf(creditsPalette));
    ASSERT_GT(fire, 0) << c.keys;
    ASSERT_GT(credits, fire) << c.keys;
    EXPECT_EQ(credits - fire, c.refreshes) << c.keys;
  }
}

}  // namespace
}  // namespace velmora
