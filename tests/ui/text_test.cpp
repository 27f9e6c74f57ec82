// Text in the small font: advances, the shadow, blocks and line breaking.
#include "ui/text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "assets/assets.h"
#include "support/screen_fixture.h"

namespace velmora {
namespace {

using TextDrawing = testing::ScreenTest;

TEST(TextAdvance, SumsWidthPlusOne) {
  EXPECT_EQ(textAdvance("Gold:"), 7 + 7 + 4 + 7 + 4);
  EXPECT_EQ(textAdvance(" "), 5);
  EXPECT_EQ(textAdvance("ABCDGH"), 6 * 7);  // all six pixels wide
  EXPECT_EQ(textAdvance("\x01\xC8"), 10);   // no glyph: advances like a space
}

// Columns of the rows from y to y + 8 that hold white ink.
std::vector<int> inkColumns(const std::vector<std::uint8_t>& screen, int y) {
  std::vector<int> columns;
  for (int x = 0; x < 320; ++x)
    for (int row = y; row < y + 9; ++row)
      if (screen[row * 320 + x] == 255) {
        columns.push_back(x);
        break;
      }
  return columns;
}

TEST_F(TextDrawing, CentredTextOf101PixelsStartsAt109) {
  const std::string text = "AAAAAAAAAAAAAEl";
  ASSERT_EQ(textAdvance(text), 101);
  drawCentredString(50, text);
  const auto columns = inkColumns(screen, 50);
  ASSERT_FALSE(columns.empty());
  EXPECT_EQ(columns.front(), 109);
  EXPECT_LE(columns.back(), 109 + 101 - 2);  // the last glyph's empty column and the gap
}

TEST_F(TextDrawing, GlyphInkIsWhiteWithAShadowOnlyBelowIt) {
  const Glyph minus = smallFont['-' - 32];
  const int width = imageWidth(minus), height = imageHeight(minus);
  ASSERT_EQ(width, 5);
  ASSERT_EQ(height, 4);
  const std::vector<std::uint8_t> before = screen;
  drawGlyph(100, 60, '-');
  const std::uint8_t* ink = imagePixels(minus);
  for (int y = 55; y < 70; ++y)
    for (int x = 95; x < 110; ++x) {
      const int gx = x - 100, gy = y - 60;
      const bool inkHere = gx >= 0 && gx < width && gy >= 0 && gy < height && ink[gy * width + gx];
      const bool inkAbove =
          gx >= 0 && gx < width && gy - 1 >= 0 && gy - 1 < height && ink[(gy - 1) * width + gx];
      const std::uint8_t expected = inkHere ? 255 : inkAbove ? 0 : before[y * 320 + x];
      ASSERT_EQ(at(x, y), expected) << "x " << x << " y " << y;
    }
  // The minus has ink in its row 3 only: its shadow is row 4, below the glyph.
  EXPECT_EQ(at(100, 63), 255);
  EXPECT_EQ(at(100, 64), 0);
  EXPECT_EQ(at(100, 62), before[62 * 320 + 100]);
}

TEST_F(TextDrawing, BlocksDrawAtMostFourLines13PixelsApart) {
  auto rowsWithInk = [&] {
    std::vector<int> rows;
    for (int line = 0; line < 6; ++line) {
      bool found = false;
      for (int y = 20 + 13 * line; y < 20 + 13 * line + 7; ++y)
        for (int x = 10; x < 30; ++x) found = found || at(x, y) == 255;
      rows.push_back(found);
    }
    return rows;
  };
  drawTextLines("H`H`H`H", 10, 20);
  EXPECT_EQ(rowsWithInk(), (std::vector<int>{1, 1, 1, 1, 0, 0}));
  SetUp();
  drawTextLines("H`H`H`H`H`H", 10, 20);
  EXPECT_EQ(rowsWithInk(), (std::vector<int>{1, 1, 1, 1, 0, 0}));
  SetUp();
  drawString(10, 20, "H`H");  // one line: the backquote is a glyph
  EXPECT_EQ(rowsWithInk(), (std::vector<int>{1, 0, 0, 0, 0, 0}));
}

TEST_F(TextDrawing, NothingIsWrittenOutsideTheTarget) {
  std::vector<std::uint8_t> guarded(320 * 20 + 64, 9);
  setDrawTarget(guarded.data(), 320 * 20);
  drawString(-20, 15, "Far too long a line, running off the left, the right and the bottom of its buffer");
  drawCentredString(-3, std::string(80, 'W'));
  for (std::size_t i = 320 * 20; i < guarded.size(); ++i) ASSERT_EQ(guarded[i], 9);
}

struct BreakCase {
  const char* name;
  std::string text;
  int lines;
  std::string broken;  // empty: unchanged
};

class BreakLines : public ::testing::TestWithParam<BreakCase> {};

TEST_P(BreakLines, BreaksAtTheLastSpaceBefore200Pixels) {
  std::vector<char> buffer(GetParam().text.begin(), GetParam().text.end());
  buffer.resize(buffer.size() + 8, '\0');
  EXPECT_EQ(breakLines(buffer.data(), buffer.size()), GetParam().lines);
  const std::string result(buffer.data());
  EXPECT_EQ(result, GetParam().broken.empty() ? GetParam().text : GetParam().broken);
  // Running it again over its own result changes nothing.
  EXPECT_EQ(breakLines(buffer.data(), buffer.size()), GetParam().lines);
  EXPECT_EQ(std::string(buffer.data()), result);
  for (std::size_t start = 0; start <= result.size();) {
    const std::size_t end = std::min(result.find('`', start), result.size());
    EXPECT_LT(textAdvance(std::string_view(result).substr(start, end - start)), 200 + 8) << result;
    start = end + 1;
  }
}

// 30 letters of advance 7 make 210 pixels: the 29th reaches 203.
const std::string longWord(30, 'A');

INSTANTIATE_TEST_SUITE_P(
    Texts, BreakLines,
    ::testing::Values(
        BreakCase{"Short", "Hello there", 1, ""}, BreakCase{"Empty", "", 1, ""},
        BreakCase{"TrailingBackquoteNotCounted", "Hello`", 1, ""},
        BreakCase{"ExistingBackquotesCount", "One`Two`Three", 3, ""},
        BreakCase{"AtTheLastSpace", "Space to interact with things. Tab for main menu. Esc to exit game.", 3,
                  "Space to interact with things.`Tab for main menu. Esc to exit`game."},
        // "They say the hill is cursed since" is exactly 200 pixels: reaching
        // 200 breaks at the space before "since", not at the one after it.
        BreakCase{
            "ReachingExactly200BreaksAtTheSpaceBefore",
            "I came up from the south to buy quarry stone. Nobody will sell. They say the hill is cursed "
            "since the deep gallery fell. Cursed! It's stone. Stone doesn't curse.",
            6,
            "I came up from the south to buy`quarry stone. Nobody will sell.`They say the hill is cursed`"
            "since the deep gallery fell.`Cursed! It's stone. Stone`doesn't curse."},
        BreakCase{"LongWordBrokenInside", longWord + " end", 2,
                  std::string(28, 'A') + "`" + std::string(2, 'A') + " end"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BreakLinesBounds, NeverReadsOrWritesPastItsBuffer) {
  std::vector<char> field(20, 'W');  // a full field with no NUL, no room to insert
  EXPECT_EQ(breakLines(field.data(), field.size()), 1);
  EXPECT_EQ(std::string(field.begin(), field.end()), std::string(20, 'W'));
  std::vector<char> tight(longWord.begin(), longWord.end());
  tight.push_back('\0');  // exactly full
  EXPECT_EQ(breakLines(tight.data(), tight.size()), 1);
}

}  // namespace
}  // namespace velmora
