// The game's own item table against the description window: every item that
// can be carried shows its whole description on the one line it gets.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "game/item_record.h"
#include "records/text_field.h"
#include "ui/text.h"

namespace velmora {
namespace {

TEST(GameItems, CarriedItemsDescriptionsFitTheDescriptionWindow) {
  const std::filesystem::path path = std::filesystem::path(VELMORA_DATA_DIR) / "items.dat";
  if (!std::filesystem::exists(path)) GTEST_SKIP() << "items.dat is not built";
  std::ifstream file(path, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  ASSERT_EQ(bytes.size(), 82500u);
  // Text starts at x 70; the window's interior ends at x 261.
  constexpr int room = 261 - 70;
  for (int item = 1; item < 256; ++item) {
    const char* record = bytes.data() + item * 165;
    if ((record[itemField::pickUp] | record[itemField::pickUp + 1]) == 0) continue;
    const auto text = fieldText(record + itemField::text, itemField::textBytes);
    EXPECT_LE(textAdvance(text), room) << "item " << item << ": " << text;
  }
}

}  // namespace
}  // namespace velmora
