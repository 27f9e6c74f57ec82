// Reading "items.dat" and the records in it.
#include "game/item_database.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "game/item_table.h"
#include "support/run_program.h"

namespace velmora {
namespace {

TEST(ItemDatabase, AShortFileLeavesTheRecordsBeyondItsEndZero) {
  // Zeroed first, so a nonzero byte past the file's end can only have come from the load.
  std::memset(itemDatabase, 0, sizeof itemDatabase);
  // Record 0 whole and 35 bytes of record 1: its name and part of its text.
  std::string bytes(165 + 35, '\x7f');
  // The explicit length of 6 takes the NUL along. Six bytes replace six, so the file stays 200
  // bytes long.
  bytes.replace(165, 6, "Tonic\0", 6);
  testing::TemporaryFolder folder;
  folder.write("items.dat", bytes);
  // The loader takes no path and is made to find the file through the current directory, which is
  // put back before any check can fail.
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(folder.path());
  loadItemDatabase();
  std::filesystem::current_path(previous);

  EXPECT_EQ(ItemRecord(1).name(), "Tonic");
  // Of record 1's 35 bytes the name field takes 20, leaving 15 for the text.
  EXPECT_EQ(ItemRecord(1).text().size(), 15u);  // the bytes the file held, then zero
  EXPECT_EQ(ItemRecord(1).kind(), 0);
  EXPECT_EQ(ItemRecord(1).price(), 0);
  for (std::size_t at = bytes.size(); at < itemDatabaseBytes; ++at)
    ASSERT_EQ(itemDatabase[at], 0) << "byte " << at;
}

TEST(ItemDatabase, TextFieldsEndAtTheirFieldWithoutANul) {
  testing::clearItemTable();
  const std::string name20 = "Blade of the Fernwoo";  // 20 characters
  const std::string text100(100, 'x');
  // Both bytes of hpEffect are the letter 'A', so a read running on into that field would return
  // extra letters.
  testing::putItem(7, {.name = name20.c_str(), .text = text100.c_str(), .hpEffect = 0x4141});
  EXPECT_EQ(ItemRecord(7).name(), name20);
  EXPECT_EQ(ItemRecord(7).text(), text100);
}

// The values need both bytes and the sign: -100 is stored as 9C FF, and 0x1234 read in the wrong
// order would come back as 0x3412.
TEST(ItemDatabase, SixteenBitFieldsAreSignedLittleEndian) {
  testing::clearItemTable();
  testing::putItem(
      3, {.goldEffect = -100, .agility = -2, .power = 300, .damage = -5, .defend = 0x1234, .price = 7});
  const ItemRecord record(3);
  EXPECT_EQ(record.goldEffect(), -100);
  EXPECT_EQ(record.agility(), -2);
  EXPECT_EQ(record.power(), 300);
  EXPECT_EQ(record.damage(), -5);
  EXPECT_EQ(record.defend(), 0x1234);
  EXPECT_EQ(record.price(), 7);
}

TEST(ItemDatabase, UserDecidesWhichHeroIsOffered) {
  // 1 keeps an item for the first hero and 2 for the second; any other value tried offers it to
  // both.
  const struct {
    std::uint8_t user;
    bool first, second;
  } cases[] = {{0, true, true}, {1, true, false}, {2, false, true}, {3, true, true}, {255, true, true}};
  for (const auto& c : cases) {
    testing::putItem(4, {.kind = weapon, .user = c.user});
    EXPECT_EQ(ItemRecord(4).offeredTo(0), c.first) << int{c.user};
    EXPECT_EQ(ItemRecord(4).offeredTo(1), c.second) << int{c.user};
  }
}

TEST(ItemDatabase, NumbersOutsideTheFileReadRecordZero) {
  testing::clearItemTable();
  testing::putItem(0, {.name = "zero"});
  // The table holds 500 records, so 499 is the last real one. Its empty name shows that the
  // fallback does not start one record early.
  EXPECT_EQ(ItemRecord(-1).name(), "zero");
  EXPECT_EQ(ItemRecord(500).name(), "zero");
  EXPECT_EQ(ItemRecord(499).name(), "");
}

}  // namespace
}  // namespace velmora
