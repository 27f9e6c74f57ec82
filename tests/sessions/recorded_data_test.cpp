// What a recording notes of the data it depended on: each file once, only
// names its line can carry, and a digest that sees any change.
#include "sessions/recorded_data.h"

#include <gtest/gtest.h>

#include <string>

#include "support/temporary_folder.h"

namespace velmora {
namespace {

TEST(RecordedData, NotesEachFileOnceAndOnlyNamesALineCarries) {
  NotedDataFiles noted;
  struct Case {
    const char* name;
    bool first;
  };
  const Case cases[] = {
      {"maps.001", true},   {"items.dat", true}, {"maps.001", false},  // entered again
      {"", false},          {"my map", false},   {"maps#1", false},    // a comment would cut it
      {"tab\tname", false}, {"del\x7f", false},  {"maps.002", true},
  };
  for (const Case& c : cases) EXPECT_EQ(noted.first(c.name), c.first) << c.name;
  const std::string longest(64, 'm');
  EXPECT_TRUE(noted.first(longest.c_str()));
  EXPECT_FALSE(noted.first((longest + "m").c_str()));
  // Past its room a modded world's further files go unnoted.
  int room = 4;
  for (int i = 0; i < 100; ++i) room += noted.first(("file." + std::to_string(i)).c_str()) ? 1 : 0;
  EXPECT_EQ(room, 64);
}

TEST(RecordedData, ADigestChangesWithAnyByteAndTheSize) {
  testing::TemporaryFolder folder;
  const std::string path = (folder / "maps.001").string();
  DataDigest before, changed, longer;
  folder.write("maps.001", std::string(40000, 'a'));
  ASSERT_TRUE(digestFile(path.c_str(), before));
  EXPECT_EQ(before.size, 40000u);
  folder.write("maps.001", std::string(39999, 'a') + "b");  // the last byte, past the first block
  ASSERT_TRUE(digestFile(path.c_str(), changed));
  EXPECT_NE(changed.crc, before.crc);
  folder.write("maps.001", std::string(40001, 'a'));
  ASSERT_TRUE(digestFile(path.c_str(), longer));
  EXPECT_EQ(longer.size, 40001u);
  DataDigest none;
  EXPECT_FALSE(digestFile((folder / "missing").c_str(), none));
  EXPECT_FALSE(digestFile(folder.path().c_str(), none));  // a folder is no data file
}

}  // namespace
}  // namespace velmora
