// The item table compiler: CSV to "items.dat" and back.
#include "item_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "game/item_record.h"
#include "item_rules.h"

namespace velmora::items {
namespace {

using namespace std::string_literals;

const std::string header =
    "number,name,text,kind,user,hpEffect,tpEffect,goldEffect,agility,power,damage,defend,pickUp,price,"
    "shopNumber\n";

TEST(ItemTable, CompilesFieldsToTheirOffsets) {
  std::vector<std::uint8_t> file;
  std::string error;
  ASSERT_TRUE(compileItemTable(header +
                                   "4,Short Sword,\"Sharp, plain.\",weapon,1,-3,5,-250,2,3,12,0,1,180,0\n"
                                   "102,Counter,,0,0,0,0,0,0,0,0,0,0,0,2\n",
                               "t.csv", file, error))
      << error;
  // 500 records of 165 bytes, however few rows the CSV has.
  ASSERT_EQ(file.size(), 82500u);
  const std::uint8_t* sword = file.data() + 4 * 165;
  EXPECT_STREQ(reinterpret_cast<const char*>(sword + itemField::name), "Short Sword");
  EXPECT_STREQ(reinterpret_cast<const char*>(sword + itemField::text), "Sharp, plain.");
  EXPECT_EQ(sword[itemField::kind], weapon);
  EXPECT_EQ(sword[itemField::user], 1);
  EXPECT_EQ(sword[itemField::hpEffect], 0xFD);  // -3, little-endian two's complement
  EXPECT_EQ(sword[itemField::hpEffect + 1], 0xFF);
  // Each byte is promoted to a non-negative int, so the pair reads as unsigned: -250 is stored as
  // 06 FF and reads as 0xFF06, which is 65,286.
  EXPECT_EQ(sword[itemField::goldEffect] | sword[itemField::goldEffect + 1] << 8, 0x10000 - 250);
  EXPECT_EQ(sword[itemField::price] | sword[itemField::price + 1] << 8, 180);
  EXPECT_EQ(file[102 * 165 + itemField::shopNumber], 2);
  // Records 5 to 101 have no row, and a number without a row compiles to zeros.
  EXPECT_TRUE(
      std::all_of(file.begin() + 5 * 165, file.begin() + 102 * 165, [](std::uint8_t b) { return b == 0; }));
}

TEST(ItemTable, AnyFileComesBackByteForByte) {
  std::vector<std::uint8_t> file(82500, 0);
  // Fills records 0 to 29 whole, so text, numbers and reserved bytes hold arbitrary values. Record
  // 0 is not empty here and item 150 has no name, yet the table must compile.
  for (std::size_t i = 0; i < 30 * 165; ++i) file[i] = static_cast<std::uint8_t>((i * 37 + i / 7) % 256);
  std::memcpy(file.data() + 499 * 165, "Exactly twenty bytes", 20);  // no NUL
  file[300 * 165 + 162] = 0x5A;                                      // a reserved byte alone
  // Blanks at a field's ends, which a CSV reader trims from bare fields.
  std::memcpy(file.data() + 40 * 165 + itemField::name, "Herb ", 5);
  std::memcpy(file.data() + 40 * 165 + itemField::text, " Bitter leaf.\t", 14);
  std::memcpy(file.data() + 41 * 165 + itemField::name, "\tTab", 4);
  std::vector<std::uint8_t> again;
  std::string error;
  const std::string csv = decompileItemTable(file);
  ASSERT_TRUE(compileItemTable(csv, "round.csv", again, error)) << error;
  EXPECT_EQ(again, file);
  // A name that fills its 20 bytes must end there and not run on into the text field.
  EXPECT_NE(csv.find("499,Exactly twenty bytes,"), std::string::npos);
}

// 200 bytes hold record 0 and the first 35 bytes of record 1, so the file ends in the middle of a
// record.
TEST(ItemTable, ShortFilesReadAsZeroPastTheirEnd) {
  std::vector<std::uint8_t> shortFile(200, 0);
  std::memcpy(shortFile.data() + 165, "Herb", 4);
  std::vector<std::uint8_t> file;
  std::string error;
  ASSERT_TRUE(compileItemTable(decompileItemTable(shortFile), "s.csv", file, error)) << error;
  // Zero padding to the full size makes the expected table.
  shortFile.resize(82500, 0);
  EXPECT_EQ(file, shortFile);
}

TEST(ItemTable, RefusesBadFieldsWithLineAndColumn) {
  // Values lie just past a limit where there is one: 21 bytes for a name of at most 20, 256 for a
  // byte, item 500 when the last is 499. 40000 does not fit a signed 16-bit field, whose top is
  // 32767.
  const struct {
    std::string row;
    std::string fault;
  } cases[] = {
      {"1,Twenty-one bytes long,,0,0,0,0,0,0,0,0,0,0,0,0",
       "line 3, column 2 (name): name is 21 bytes; the most is 20"},
      {"1,x," + std::string(100, 't') + ",0,0,0,0,0,0,0,0,0,0,0,0",
       "line 3, column 3 (text): text is 100 bytes; the most is 99"},
      {"1,x,,0,0,40000,0,0,0,0,0,0,0,0,0", "line 3, column 6 (hpEffect): '40000' is not a whole number"},
      {"1,x,,sword,0,0,0,0,0,0,0,0,0,0,0", "line 3, column 4 (kind): 'sword' is not a kind"},
      {"1,x,,0,256,0,0,0,0,0,0,0,0,0,0", "line 3, column 5 (user): '256' is not a number from 0 to 255"},
      {"500,x,,0,0,0,0,0,0,0,0,0,0,0,0", "line 3, column 1 (number): '500' is not an item number"},
      {"0,again,,0,0,0,0,0,0,0,0,0,0,0,0", "line 3, column 1 (number): item 0 is given twice"},
      {"1,Caf\xc3\xa9,,0,0,0,0,0,0,0,0,0,0,0,0", "line 3, column 2 (name): name has the byte 0xC3"},
      {"1,x,,0,0,0,0,0,0,0,0,0,0,0", "line 3: 14 fields; the header has 15"},
      {"1,x,,0,0,1.5,0,0,0,0,0,0,0,0,0", "line 3, column 6 (hpEffect): '1.5' is not"},
  };
  for (const auto& c : cases) {
    std::vector<std::uint8_t> file;
    std::string error;
    EXPECT_FALSE(
        compileItemTable(header + "0,,,0,0,0,0,0,0,0,0,0,0,0,0\n" + c.row + "\n", "bad.csv", file, error))
        << c.row;
    // rfind from position 0 matches only at the start, so a case may give just the beginning of
    // the message.
    EXPECT_EQ(error.rfind("bad.csv: " + c.fault, 0), 0u) << error;
  }
  std::vector<std::uint8_t> file;
  std::string error;
  EXPECT_FALSE(compileItemTable("number,name,text\n", "h.csv", file, error));
  EXPECT_EQ(error, "h.csv: line 1: the column 'kind' is missing");
  // This header also lacks text and kind, but the unknown column is the fault that must be
  // reported.
  EXPECT_FALSE(compileItemTable("number,name,colour\n", "h.csv", file, error));
  EXPECT_EQ(error, "h.csv: line 1, column 3: 'colour' is not a field of an item");
}

TEST(ItemTable, NamesTheFaultsNoEditorShows) {
  // Where a NUL byte is under test the literal has the s suffix, which keeps its full length;
  // converted from a plain literal, the string would end at the NUL.
  const struct {
    std::string csv;
    std::string error;
  } cases[] = {
      {"\xEF\xBB\xBF" + header,
       "bom.csv: line 1: a UTF-8 byte-order mark starts the file; save it without one"},
      {"\xFF\xFEn\0u\0",
       "bom.csv: line 1: a UTF-16 byte-order mark starts the file; save it as a plain ASCII CSV"},
      {header + "1,Herb,Bit\0ter,0,0,0,0,0,0,0,0,0,0,0,0\n"s,
       "bom.csv: line 2, column 3 (text): a NUL byte (0x00), which no editor shows; remove it"},
      {header +
           "1,\"Herb\"\0,,0,0,0,0,0,0,0,0,0,0,0,0\n"s,  // after a closing quote, where the reader would stop
       "bom.csv: line 2, column 2 (name): a NUL byte (0x00), which no editor shows; remove it"},
      {"number,na\0me\n"s, "bom.csv: line 1, column 2: a NUL byte (0x00), which no editor shows; remove it"},
      {header + "1,x,,0,0,\x01,0,0,0,0,0,0,0,0,0\n",
       "bom.csv: line 2, column 6 (hpEffect): '\\x01' is not a whole number from -32768 to 32767"},
  };
  for (const auto& c : cases) {
    std::vector<std::uint8_t> file;
    std::string error;
    EXPECT_FALSE(compileItemTable(c.csv, "bom.csv", file, error));
    // The whole message is compared here, unlike the row faults above, since it must tell the user
    // about a byte that cannot be seen.
    EXPECT_EQ(error, c.error);
  }
}

TEST(ItemTable, TheGamesOwnTableKeepsEveryRule) {
  std::ifstream source(VELMORA_ITEMS_CSV, std::ios::binary);
  const std::string csv((std::istreambuf_iterator<char>(source)), std::istreambuf_iterator<char>());
  std::vector<std::uint8_t> file;
  std::string error;
  TableLayout layout;
  // An assertion, not an expectation, because the lines below index into file and use the layout,
  // which need a successful compile.
  ASSERT_TRUE(compileItemTable(csv, "items.csv", file, error, &layout)) << error;
  EXPECT_TRUE(checkItemTable(file, layout, "items.csv", error)) << error;
  EXPECT_TRUE(std::all_of(file.begin(), file.begin() + 165, [](std::uint8_t b) { return b == 0; }));
  EXPECT_STREQ(reinterpret_cast<const char*>(file.data() + 150 * 165), "- Nothing -");
  // Covers the record from byte 120 to its last, 164, reserved byte 162 included, and reports each
  // byte that is not zero.
  for (std::size_t at = 120; at < 165; ++at) EXPECT_EQ(file[150 * 165 + at], 0) << "record 150 byte " << at;
}

// The checked-in table is in the decompiler's own form (no empty rows, quotes
// only where a field needs them), so compiling and decompiling it gives the
// file back byte for byte, as the other way round does for any items.dat.
TEST(ItemTable, TheGamesOwnTableComesBackByteForByte) {
  std::ifstream source(VELMORA_ITEMS_CSV, std::ios::binary);
  const std::string csv((std::istreambuf_iterator<char>(source)), std::istreambuf_iterator<char>());
  std::vector<std::uint8_t> file;
  std::string error;
  ASSERT_TRUE(compileItemTable(csv, "items.csv", file, error)) << error;
  // The table holds values, not the way the CSV spelled them, so needless quotes or an empty row
  // added by hand fail here even though the file compiles.
  EXPECT_EQ(decompileItemTable(file), csv);
}

}  // namespace
}  // namespace velmora::items
