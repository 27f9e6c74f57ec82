// The game's rules for an item table: the reserved records 0 and 150, and
// names measured with the game's font against every window that shows them.
// The expected pixels come from the glyph widths and window places by hand.
#include "item_rules.h"

#include <gtest/gtest.h>

namespace velmora::items {
namespace {

const std::string header =
    "number,name,text,kind,user,hpEffect,tpEffect,goldEffect,agility,power,damage,defend,pickUp,price,"
    "shopNumber,"
    "extra\n";
const std::string nothingRow = "150,- Nothing -,,0,0,0,0,0,0,0,0,0,0,0,0,\n";

std::string row(int number, const std::string& name, const std::string& kind, int pickUp) {
  return std::to_string(number) + "," + name + ",," + kind + ",0,0,0,0,0,0,0,0," + std::to_string(pickUp) +
         ",0,0,\n";
}

// Compiles and checks; "" when the table is accepted, else the message.
std::string refusal(const std::string& rows) {
  std::vector<std::uint8_t> file;
  std::string error;
  TableLayout layout;
  if (!compileItemTable(header + rows, "t.csv", file, error, &layout)) return "format: " + error;
  return checkItemTable(file, layout, "t.csv", error) ? "" : error;
}

std::vector<NameOverflow> overflowsOf(const std::string& rows) {
  std::vector<std::uint8_t> file;
  std::string error;
  EXPECT_TRUE(compileItemTable(header + rows, "t.csv", file, error)) << error;
  return nameOverflows(file);
}

TEST(ItemNames, EveryPlaceAWeaponsNameIsDrawnIsMeasured) {
  // 20 W's advance 180 pixels (8 + 1 each).
  const std::vector<NameOverflow> found = overflowsOf(nothingRow + row(4, std::string(20, 'W'), "weapon", 1));
  const struct {
    const char* place;
    int pixels;
  } expected[] = {
      {"the item list", 78},                       // from x 110; the interior ends at 100 + 120 - 8
      {"the shop's name window", 98},              // from x 230; ends at 312
      {"the equipment page after \"Wpn: \"", 94},  // "Wpn: " is 32 pixels, from x 50; ends at 168
      {"the candidate list", 62},                  // from x 190; ends at 308
      {"the stats window", 66},                    // the name and its colon, from x 190
  };
  ASSERT_EQ(found.size(), std::size(expected));
  for (std::size_t i = 0; i < found.size(); ++i) {
    EXPECT_EQ(found[i].item, 4);
    EXPECT_EQ(found[i].place, expected[i].place);
    EXPECT_EQ(found[i].pixels, expected[i].pixels) << expected[i].place;
  }
}

TEST(ItemNames, TheNothingEntryIsMeasuredAfterEverySlotWord) {
  // "Iron Helm Vest" is 87 pixels; the slot words 32 to 35.
  const std::vector<NameOverflow> found = overflowsOf("150,Iron Helm Vest,,0,0,0,0,0,0,0,0,0,0,0,0,\n");
  const struct {
    const char* place;
    int pixels;
  } expected[] = {
      {"the equipment page after \"Wpn: \"", 1},  {"the equipment page after \"Armr: \"", 4},
      {"the equipment page after \"Shld: \"", 3}, {"the equipment page after \"Hlmt: \"", 4},
      {"the equipment page after \"Glvs: \"", 3},
  };
  ASSERT_EQ(found.size(), std::size(expected));
  for (std::size_t i = 0; i < found.size(); ++i) {
    EXPECT_EQ(found[i].place, expected[i].place);
    EXPECT_EQ(found[i].pixels, expected[i].pixels) << expected[i].place;
  }
}

TEST(ItemNames, ANameFitsUpToTheInteriorsEdgeAndNotAPixelMore) {
  // The shop's name window holds 82 pixels: "Iron Ring Mail" is 82, "Iron Mail Herb" 83.
  EXPECT_EQ(refusal(nothingRow + row(1, "Iron Ring Mail", "usable", 1)), "");
  EXPECT_EQ(
      refusal(nothingRow + row(1, "Iron Mail Herb", "usable", 1)),
      "t.csv: line 3, column 2 (name): \"Iron Mail Herb\" is 1 pixel too wide for the shop's name window");
  // The equipment page holds 86 after "Wpn: ": the nothing entry has no shop to fit.
  EXPECT_EQ(
      refusal("150,Iron Oak Blade,,0,0,0,0,0,0,0,0,0,0,0,0,\n"),
      "t.csv: line 2, column 2 (name): \"Iron Oak Blade\" is 3 pixels too wide for the equipment page after "
      "\"Armr: \"");
}

TEST(ItemNames, TheMessageGivesTheWindowWhereTheNameOverflowsMost) {
  EXPECT_EQ(
      refusal(nothingRow + row(10, "Ashwood Staff", "weapon", 1) + row(11, "Woodsman's Axe", "weapon", 1)),
      "t.csv: line 3, column 2 (name): \"Ashwood Staff\" is 6 pixels too wide for the shop's name window");
  EXPECT_EQ(
      refusal(nothingRow + row(16, "Mail Gauntlets", "gloves", 1)),
      "t.csv: line 3, column 2 (name): \"Mail Gauntlets\" is 5 pixels too wide for the shop's name window");
}

TEST(ItemNames, OnlyRecordsThePartyCanHoldAreMeasured) {
  const std::string wide = std::string(20, 'W');
  const struct {
    const char* what;
    std::string row;
    bool measured;
  } cases[] = {
      {"picked up, kind 0 (a keepsake)", row(20, wide, "0", 1), true},
      {"usable, not yet placed", row(21, wide, "usable", 0), true},
      {"equipment, not yet placed", row(22, wide, "helmet", 0), true},
      // A shop sells only records like these three (the stock refuses the
      // rest: tests/itemc/shop_stock_test.cpp), so a record's number in a
      // shop's stock changes nothing here.
      {"numbered as an item of the weapon shop, kind 0", row(6, wide, "0", 0), false},
      {"a sign", row(100, wide, "0", 0), false},
      {"a shop counter", "102," + wide + ",,0,0,0,0,0,0,0,0,0,0,0,1,\n", false},
      {"beyond 255, which no map, shop or pack can hold", row(300, wide, "weapon", 1), false},
      {"kind 7, not picked up", row(23, wide, "7", 0), false},
  };
  for (const auto& c : cases) EXPECT_EQ(!overflowsOf(nothingRow + c.row).empty(), c.measured) << c.what;
}

TEST(ItemNames, BytesWithoutAGlyphAdvanceLikeASpaceAndAreQuoted) {
  // \x80 has no glyph and takes 5 pixels, as a space does: "Iron" (23) and 16 of them make 103.
  std::string name = "Iron";
  for (int i = 0; i < 16; ++i) name += "\\x80";
  const std::vector<NameOverflow> found = overflowsOf(nothingRow + row(1, name, "0", 1));
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].place, "the item list");
  EXPECT_EQ(found[0].pixels, 1);
  EXPECT_EQ(found[1].place, "the shop's name window");
  EXPECT_EQ(found[1].pixels, 21);
  EXPECT_NE(refusal(nothingRow + row(1, name, "0", 1)).find("\"Iron\\x80\\x80"), std::string::npos);
}

TEST(ReservedRecords, ItemZeroMustStayEmpty) {
  const struct {
    std::string row;
    std::string fault;
  } cases[] = {
      {"0,x,,0,0,0,0,0,0,0,0,0,0,0,0,\n", "line 2, column 2 (name)"},
      {"0,,Nothing here.,0,0,0,0,0,0,0,0,0,0,0,0,\n", "line 2, column 3 (text)"},
      {"0,,,weapon,0,0,0,0,0,0,0,0,0,0,0,\n",
       "line 2, column 4 (kind)"},  // would list empty slots as candidates
      {"0,,,0,0,0,0,0,0,0,5,0,0,0,0,\n", "line 2, column 11 (damage)"},
      {"0,,,0,0,0,0,0,0,0,0,0,0,0,0,162=01\n", "line 2, column 16 (extra)"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(refusal(c.row + nothingRow),
              "t.csv: " + c.fault + ": item 0 stands for no item and must stay empty");
  EXPECT_EQ(refusal("0,,,0,0,0,0,0,0,0,0,0,0,0,0,\n" + nothingRow), "");
  EXPECT_EQ(refusal(nothingRow), "");  // not listed is empty too
}

TEST(ReservedRecords, ItemOneFiftyNeedsANameAndZeroStats) {
  EXPECT_EQ(refusal(row(1, "Herb", "usable", 1)),
            "t.csv: item 150, the nothing entry of the equipment lists, is missing; give it a name such as "
            "'- Nothing -' and zero stats");
  EXPECT_EQ(
      refusal("150,,,0,0,0,0,0,0,0,0,0,0,0,0,\n"),
      "t.csv: line 2, column 2 (name): item 150, the nothing entry of the equipment lists, needs a name");
  const char* stats[] = {"agility", "power", "damage", "defend"};
  for (int s = 0; s < 4; ++s) {
    std::string values[4] = {"0", "0", "0", "0"};
    values[s] = "-1";
    EXPECT_EQ(refusal("150,- Nothing -,,0,0,0,0,0," + values[0] + "," + values[1] + "," + values[2] + "," +
                      values[3] + ",0,0,0,\n"),
              "t.csv: line 2, column " + std::to_string(9 + s) + " (" + stats[s] +
                  "): item 150, the nothing entry of the equipment lists, must have zero stats (it counts in "
                  "every hero's totals)");
  }
}

}  // namespace
}  // namespace velmora::items
