// The shops' stock: rows of (shop, item) checked against the item table, the
// game's own stock read from data/shops.csv, and the source the game is built
// with.
#include "shop_stock.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "item_table.h"

namespace velmora::items {
namespace {

// Checks the shop stock compiler in process, without running the tool. A small item table is
// compiled by items, and each stock text is then checked against the result, giving either one
// exact message or a list of item numbers for each shop. The last two tests run the shipped CSV
// files through the same path and look at the C++ source made from a finished stock. The constant
// table is built from header when the program starts, so it must stay below header in the file.
const std::string header =
    "number,name,text,kind,user,hpEffect,tpEffect,goldEffect,agility,power,damage,defend,pickUp,price,"
    "shopNumber,extra\n";

// Fills the sixteen columns of header: text and extra stay empty, the price is 10, and the eight
// columns from user to defend are 0. The name is not quoted, so it must hold no comma.
std::string row(int number, const std::string& name, const std::string& kind, int pickUp, int shop = 0) {
  return std::to_string(number) + "," + name + ",," + kind + ",0,0,0,0,0,0,0,0," + std::to_string(pickUp) +
         ",10," + std::to_string(shop) + ",\n";
}

// Each row serves a rule of the stock: two items share the name Twin, 8 is usable though its
// pickUp is 0, 20 has no name, 100 is a fixed object, 102 and 103 are the counters of shops 1 and
// 2, and 300 lies above the 255 that the party can carry. The table as a whole must compile, so
// the overlong name of item 21 is left for the stock check to refuse.
const std::string table =
    header + row(1, "Tonic", "usable", 1) + row(4, "Short Sword", "weapon", 1) + row(5, "Keepsake", "0", 1) +
    row(6, "Twin", "usable", 1) + row(7, "Twin", "usable", 1) + row(8, "Herb Seed", "usable", 0) +
    row(20, "", "usable", 1) + row(21, std::string(20, 'W'), "usable", 1) + row(100, "Signpost", "0", 0) +
    row(102, "Item Counter", "0", 0, 1) + row(103, "Weapon Counter", "0", 0, 2) +
    row(150, "- Nothing -", "0", 0) + row(300, "Far Sword", "weapon", 1);

std::vector<std::uint8_t> items() {
  std::vector<std::uint8_t> file;
  std::string error;
  // EXPECT and not ASSERT, because ASSERT can only be used in a function that returns void.
  EXPECT_TRUE(compileItemTable(table, "t.csv", file, error)) << error;
  return file;
}

// "" when the stock is accepted, else the message.
std::string refusal(const std::string& csv) {
  ShopStock stock;
  std::string error;
  // The names s.csv and t.csv are only labels for the messages; both texts are in memory.
  return compileShopStock(csv, "s.csv", items(), "t.csv", stock, error) ? "" : error;
}

std::string fileText(const char* path) {
  // A file that cannot be opened gives an empty text, which the compilers then refuse for want of
  // a header row.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ShopStock, EveryFaultIsNamedWithItsLineAndColumn) {
  std::string tooMany = "shop,item\n";
  for (int entry = 0; entry < 149; ++entry) tooMany += "1,Tonic\n";
  const struct {
    // A std::string, so that a case can hold a NUL byte. That case passes its length of 19, since
    // a plain literal would end at the NUL.
    std::string csv;
    std::string message;
  } cases[] = {
      {"", "s.csv: line 1: the header row is missing (shop,item)"},
      {"shop,price\n", "s.csv: line 1, column 2: 'price' is not a column of the stock (shop, item)"},
      {"shop,item,shop\n", "s.csv: line 1, column 3: 'shop' is named twice"},
      {"item\nTonic\n", "s.csv: line 1: the column 'shop' is missing"},
      {"shop\n1\n", "s.csv: line 1: the column 'item' is missing"},
      {"shop,item\n1,Tonic,x\n", "s.csv: line 2: 3 fields; the header has 2"},
      {std::string("shop,item\n1,To\0nic\n", 19),
       "s.csv: line 2, column 2 (item): a NUL byte (0x00), which no editor shows; remove it"},
      {"shop,item\n0,Tonic\n",
       "s.csv: line 2, column 1 (shop): shop 0 opens no shop; shops are numbered from 1"},
      {"shop,item\n256,Tonic\n", "s.csv: line 2, column 1 (shop): '256' is not a shop number from 1 to 255"},
      {"shop,item\n-1,Tonic\n", "s.csv: line 2, column 1 (shop): '-1' is not a shop number from 1 to 255"},
      {"shop,item\n3,Tonic\n",
       "s.csv: line 2, column 1 (shop): no counter of t.csv opens shop 3 (an item with shopNumber 3 and "
       "pickUp 0)"},
      {"shop,item\n1,\n",
       "s.csv: line 2, column 2 (item): is empty; give an item's name or number from t.csv"},
      {"shop,item\n1,Golden Apple\n",
       "s.csv: line 2, column 2 (item): item 'Golden Apple' is not a name in t.csv"},
      {"shop,item\n1,Twin\n",
       "s.csv: line 2, column 2 (item): item 'Twin' names items 6 and 7 of t.csv; give the number instead"},
      {"shop,item\n1,42\n", "s.csv: line 2, column 2 (item): item 42 is not in t.csv"},
      {"shop,item\n1,0\n",
       "s.csv: line 2, column 2 (item): item number 0 is outside 1..255, the items the party can carry"},
      {"shop,item\n1,300\n",
       "s.csv: line 2, column 2 (item): item number 300 is outside 1..255, the items the party can carry"},
      {"shop,item\n1,Far Sword\n",
       "s.csv: line 2, column 2 (item): item 'Far Sword' is item 300; the party carries only items 1..255"},
      {"shop,item\n1,- Nothing -\n",
       "s.csv: line 2, column 2 (item): item 150 is the nothing entry of the equipment lists, not for sale"},
      {"shop,item\n1,20\n",
       "s.csv: line 2, column 2 (item): item 20 has no name in t.csv; its row would be blank"},
      {"shop,item\n1,Signpost\n",
       "s.csv: line 2, column 2 (item): 'Signpost' (item 100) is a fixed object (pickUp 0, kind neither "
       "usable "
       "nor equipment), which the party cannot carry; give it pickUp 1 in t.csv"},
      {"shop,item\n2,Tonic\n2,Weapon Counter\n",
       "s.csv: line 3, column 2 (item): 'Weapon Counter' (item 103) is the counter of shop 2, which the "
       "party "
       "cannot carry"},
      // 20 W's are 180 pixels; the shop's name window holds 82.
      {"shop,item\n1,21\n",
       "s.csv: line 2, column 2 (item): 'WWWWWWWWWWWWWWWWWWWW' (item 21) is 98 pixels too wide for the "
       "shop's "
       "name window; shorten it in t.csv"},
      {tooMany,
       "s.csv: line 150, column 1 (shop): is the 149th entry of shop 1; the buy list shows at most 148"},
  };
  // Only the first 40 characters of the input are printed, because the case with too many entries
  // is long.
  for (const auto& c : cases) EXPECT_EQ(refusal(c.csv), c.message) << c.csv.substr(0, 40);
}

TEST(ShopStock, EachShopKeepsItsRowsInOrder) {
  std::string full = "shop,item\n";
  // Exactly the 148 entries that a buy list can show, which must still be accepted; the test above
  // adds one more and is refused.
  for (int entry = 0; entry < 148; ++entry) full += "2,Tonic\n";
  const struct {
    const char* what;
    std::string csv;
    // Indexed by shop number, so list 0 is there and empty even when the stock has no rows. A shop
    // number that is skipped also gets an empty list: rows for shop 2 alone give three lists.
    // Repeated items stay, as in 4, 1, 4 for shop 2.
    std::vector<std::vector<std::uint8_t>> lists;
  } cases[] = {
      {"no rows", "shop,item\n", {{}}},
      {"names and numbers, shops interleaved, a blank line",
       "shop,item\n2,Short Sword\n1,Tonic\n\n2,1\n2,Short Sword\n",
       {{}, {1}, {4, 1, 4}}},
      {"the columns the other way round", "item,shop\nKeepsake,2\n", {{}, {}, {5}}},
      {"picked up, or usable without being picked up", "shop,item\n1,Keepsake\n1,Herb Seed\n", {{}, {5, 8}}},
      {"a full buy list", full, {{}, {}, std::vector<std::uint8_t>(148, 1)}},
  };
  for (const auto& c : cases) {
    ShopStock stock;
    std::string error;
    EXPECT_TRUE(compileShopStock(c.csv, "s.csv", items(), "t.csv", stock, error)) << c.what << ": " << error;
    EXPECT_EQ(stock.lists, c.lists) << c.what;
  }
}

// The shipped shops sell what the game's own shops sell, in its order.
TEST(ShopStock, TheGamesStockComesFromDataShopsCsv) {
  std::vector<std::uint8_t> file;
  std::string error;
  // The real table is compiled first, because the stock is checked against its bytes. The ASSERT
  // stops the test here if the table is refused.
  ASSERT_TRUE(compileItemTable(fileText(VELMORA_ITEMS_CSV), "data/items.csv", file, error)) << error;
  ShopStock stock;
  ASSERT_TRUE(
      compileShopStock(fileText(VELMORA_SHOPS_CSV), "data/shops.csv", file, "data/items.csv", stock, error))
      << error;
  // Shop 1 sells item 9 and shop 2 six items. A change to the shipped stock or to the item numbers
  // has to be made here too.
  EXPECT_EQ(stock.lists, (std::vector<std::vector<std::uint8_t>>{{}, {9}, {4, 5, 6, 7, 8, 10}}));
}

TEST(ShopStock, TheSourceHoldsACountThenTheItemsOfEveryShop) {
  // Shops 0 and 1 are empty and shop 2 sells items 4 and 250. An empty shop becomes {0}, a count
  // with nothing after it, which also avoids an array of no elements. The value 250 must come out
  // as a decimal number and not as a character.
  const std::string source = shopStockSource({{{}, {}, {4, 250}}}, "data/shops.csv");
  EXPECT_NE(source.find("from data/shops.csv"), std::string::npos) << source;
  // Each text is searched for on its own, so their order is not checked. The newline at the end
  // makes sure that nothing follows on the same line. The list count of 3 includes shop 0.
  for (const char* line :
       {"#include \"assets/shop_tables.h\"\n", "constexpr std::uint8_t shop0[] = {0};\n",
        "constexpr std::uint8_t shop1[] = {0};\n", "constexpr std::uint8_t shop2[] = {2, 4, 250};\n",
        "const int stockListCount = 3;\n",
        "const std::uint8_t* const stockLists[] = {shop0, shop1, shop2};\n"})
    EXPECT_NE(source.find(line), std::string::npos) << line << " is not in\n" << source;
}

}  // namespace
}  // namespace velmora::items
