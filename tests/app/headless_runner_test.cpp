// The headless runner's contract: key scripts, traces, snapshots, limits.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/run_program.h"

namespace velmora {
namespace {

using testing::readWholeFile;
using testing::runHeadless;
using testing::TemporaryFolder;

// One parsed line of the trace CSV. The two checksums and the key list stay text, since the tests
// compare them or ignore them but do no arithmetic on them.
struct Row {
  long refresh, timeUs;
  int waited;
  std::string mode, videoCrc, dacCrc, keys;
};

// The header is checked with EXPECT, so a wrong one fails the test but the rows are still parsed.
// A number column that is not a number makes std::stol or std::stoi throw, which gtest reports as
// a failure.
std::vector<Row> rowsOf(const std::string& trace) {
  std::istringstream lines(trace);
  std::string line;
  std::getline(lines, line);
  EXPECT_EQ(line, "refresh,time_us,waited,mode,video_crc32,dac_crc32,keys");
  std::vector<Row> rows;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::string f[7];
    for (int i = 0; i < 6; ++i) std::getline(fields, f[i], ',');
    // Read to the end of the line, not to a comma: with no key held the line ends in a comma and
    // this field stays empty.
    std::getline(fields, f[6]);
    rows.push_back({std::stol(f[0]), std::stol(f[1]), std::stoi(f[2]), f[3], f[4], f[5], f[6]});
  }
  return rows;
}

class HeadlessRunner : public ::testing::Test {
 protected:
  // Without an items file the game ends with status 1 after its start-up pause, so runs meant to
  // reach the refresh limit need at least this one.
  void SetUp() override { testing::writeEmptyItemDatabase(folder); }
  TemporaryFolder folder;
};

TEST_F(HeadlessRunner, TraceHasARowPerRefreshWithHeldKeysAndRetraceWaits) {
  // Events are placed by refresh number or, with "ms", by time; "bytes 2a" feeds a raw keyboard
  // byte, hex 2a being code 42.
  folder.write("keys", "40 down Space\n50 down Up\n60 up Space\n1000ms bytes 2a\n");
  const auto run =
      runHeadless(folder.path(), {"--keys", "keys", "--trace", "trace.csv", "--max-refreshes", "120"});
  ASSERT_EQ(run.status, 124) << run.err;
  const auto rows = rowsOf(readWholeFile(folder / "trace.csv"));
  ASSERT_EQ(rows.size(), 120u);
  int waitedDuringPause = 0, waitedAfter = 0;
  for (std::size_t n = 0; n < rows.size(); ++n) {
    const Row& row = rows[n];
    ASSERT_EQ(row.refresh, static_cast<long>(n));
    // A refresh lasts about 14268.1 us. Multiplying before dividing keeps the rounding from adding
    // up: row 35 starts at 499384 us, the last one before the 500 ms pause ends.
    ASSERT_EQ(row.timeUs, static_cast<long>(n * 1796000000 / 125875));
    (n < 35 ? waitedDuringPause : waitedAfter) += row.waited;
    std::string keys = n < 40 ? "" : n < 50 ? "57" : n < 60 ? "57+200" : "200";
    // Row 70 starts at 998768 us and row 71 at 1013036 us, so the change shows from row 71. Codes
    // are listed in ascending order, not in the order pressed.
    if (row.timeUs >= 1000000) keys = "42+200";  // Left Shift from the raw byte at 1 s
    ASSERT_EQ(row.keys, keys) << "refresh " << n;
    ASSERT_EQ(row.mode, n == 0 ? "text" : "13h") << "refresh " << n;
  }
  // Start-up's half-second pause waits for no retrace; the text box after it does.
  EXPECT_EQ(waitedDuringPause, 0);
  EXPECT_GT(waitedAfter, 40);
}

TEST_F(HeadlessRunner, SameInputsGiveIdenticalTraces) {
  folder.write("keys", "3 down LShift\n90 down Space\n95 up Space\n200 up LShift\n");
  const std::vector<std::string> arguments = {"--keys",          "keys", "--seed",  "77",
                                              "--max-refreshes", "600",  "--trace", "a.csv"};
  ASSERT_EQ(runHeadless(folder.path(), arguments).status, 124);
  auto again = arguments;
  // Works only while the trace path is the last argument.
  again.back() = "b.csv";
  ASSERT_EQ(runHeadless(folder.path(), again).status, 124);
  const std::string first = readWholeFile(folder / "a.csv");
  // Keeps two empty traces from passing as identical.
  EXPECT_GT(first.size(), 1000u);
  EXPECT_EQ(first, readWholeFile(folder / "b.csv"));
}

TEST_F(HeadlessRunner, MalformedScriptIsRefusedBeforeTheGameStarts) {
  folder.write("keys", "10 down Space\n\n# fine\n20 hold Space\n");
  const auto run = runHeadless(folder.path(), {"--keys", "keys"});
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("line 4"), std::string::npos) << run.err;
  EXPECT_EQ(run.out, "");
}

// A refusal is one line of standard error whatever the script holds: a line
// of megabytes is refused at its number, not read whole or echoed.
TEST_F(HeadlessRunner, AScriptsFaultIsOneLineOfStandardError) {
  struct Case {
    const char* what;
    std::string keys;
    const char* err;
  };
  const Case cases[] = {
      {"a line of 5 MB", "10 down Space\n20 down " + std::string(5 << 20, 'x') + "\n30 up Space\n",
       "velmora-headless: keys: line 2: longer than 4096 bytes, the most a line holds\n"},
      {"a key that is not UTF-8", "10 down \xff\xfe" + std::string(100, 'k') + "\n",
       "velmora-headless: keys: line 1: '\\xFF\\xFEkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk'... is not a key "
       "name or a "
       "code 1..255\n"},
  };
  for (const Case& c : cases) {
    folder.write("keys", c.keys);
    const auto run = runHeadless(folder.path(), {"--keys", "keys"});
    EXPECT_EQ(run.status, 2) << c.what;
    EXPECT_EQ(run.err, c.err) << c.what;
    EXPECT_EQ(run.out, "") << c.what;
  }
}

TEST_F(HeadlessRunner, StopsAfterMaxRefreshesWithStatus124) {
  const auto run = runHeadless(folder.path(), {"--max-refreshes", "20", "--trace", "trace.csv"});
  EXPECT_EQ(run.status, 124);
  EXPECT_EQ(run.err, "headless: stopped after 20 refreshes\n");
  const auto rows = rowsOf(readWholeFile(folder / "trace.csv"));
  // Must stop the test on failure, because back() on an empty vector is undefined.
  ASSERT_EQ(rows.size(), 20u);
  EXPECT_EQ(rows.back().refresh, 19);
}

TEST_F(HeadlessRunner, SnapshotsAre320By200RgbPngs) {
  testing::writeSmallWorld(folder);
  folder.write("keys", testing::straightThroughKeys);
  const auto run = runHeadless(folder.path(), {"--keys", "keys", "--snap", "36=mid.png", "--snap-last",
                                               "last.png", "--snap", "99999=never.png"});
  EXPECT_EQ(run.status, 3);  // a snapshot asked for and never written is a failed output
  EXPECT_NE(run.err.find("never.png: refresh 99999 never came"), std::string::npos) << run.err;
  for (const char* name : {"mid.png", "last.png"}) {
    const std::string png = readWholeFile(folder / name);
    // The PNG signature takes 8 bytes and the IHDR chunk 25, so past 33 bytes every index read
    // below is in range.
    ASSERT_GT(png.size(), 33u) << name;
    EXPECT_EQ(png.substr(1, 3), "PNG");
    // Plain char may be signed: the height's low byte, 200, would turn negative and spoil the
    // shifts.
    const auto byte = [&](int i) { return static_cast<unsigned char>(png[i]); };
    // IHDR stores sizes big-endian: 320 is the bytes 0, 0, 1, 64.
    EXPECT_EQ((byte(16) << 24 | byte(17) << 16 | byte(18) << 8 | byte(19)), 320) << name;
    EXPECT_EQ((byte(20) << 24 | byte(21) << 16 | byte(22) << 8 | byte(23)), 200) << name;
    EXPECT_EQ(byte(25), 2) << name;  // RGB
  }
}

TEST_F(HeadlessRunner, OutputPathsStayTheCallersWithData) {
  std::filesystem::create_directory(folder / "game");
  testing::writeSmallWorld(folder);
  // Moving the game's files out of the caller's folder means a run with status 0 must have found
  // them through --data, while the key script and trace still resolve against the caller's folder.
  std::filesystem::rename(folder / "items.dat", folder / "game" / "items.dat");
  std::filesystem::rename(folder / "maps.001", folder / "game" / "maps.001");
  std::filesystem::rename(folder / "intro.tdx", folder / "game" / "intro.tdx");
  folder.write("keys", testing::straightThroughKeys);
  const auto run = runHeadless(folder.path(), {"--data", "game", "--keys", "keys", "--trace", "trace.csv"});
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_TRUE(std::filesystem::exists(folder / "trace.csv"));
  // A data folder that does not exist gives status 2, like a malformed script.
  EXPECT_EQ(runHeadless(folder.path(), {"--data", "nowhere"}).status, 2);
}

}  // namespace
}  // namespace velmora
