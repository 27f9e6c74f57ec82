// Large-font lettering: advances and centring, the shadow, the texture
// offsets and their random numbers, and lines that do not fit.
#include "title/lettering.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "assets/assets.h"
#include "platform/frame_buffers.h"
#include "platform/random.h"

namespace velmora {
namespace {

// Differs from solid ink (255), shadow (0) and every value of the test texture, so one byte tells
// what was drawn there.
constexpr std::uint8_t background = 9;

// A 320 x 240 target on a plain background, and a texture whose every pixel
// tells where it came from.
class Lettering : public ::testing::Test {
 protected:
  void SetUp() override {
    target.assign(320 * 240, background);
    setDrawTarget(target.data(), target.size());
    texture = {71, 0, 71, 0};
    for (int row = 0; row < 71; ++row)
      for (int column = 0; column < 71; ++column) texture.push_back(textureAt(column, row));
    // Set once the texture is complete, as push_back may move the storage this points into.
    letteringTexture = texture.data();
  }
  void TearDown() override {
    setDrawTarget(nullptr);
    letteringTexture = nullptr;
  }

  // Wraps every 240 pixels to stay within 10 to 249: column 30 of row 3 is pixel 243, so it holds
  // 13.
  static std::uint8_t textureAt(int column, int row) {
    return static_cast<std::uint8_t>(10 + (row * 71 + column) % 240);
  }
  std::uint8_t at(int x, int y) const { return target[y * 320 + x]; }
  // Shadow (0) does not count as ink, so a shadow falling into the gap beside a glyph still leaves
  // that column empty here.
  bool inkInColumn(int x, int top, int rows) const {
    for (int y = top; y < top + rows; ++y)
      if (at(x, y) != background && at(x, y) != 0) return true;
    return false;
  }

  std::vector<std::uint8_t> target;
  std::vector<std::uint8_t> texture;
};

// False outside the glyph's box, so callers can ask for (j - 1, i - 1), the pixel that casts a
// shadow on (j, i), without checking the edges themselves.
bool glyphInk(Glyph glyph, int j, int i) {
  const int width = imageWidth(glyph), height = imageHeight(glyph);
  return j >= 0 && j < width && i >= 0 && i < height && imagePixels(glyph)[i * width + j] != 0;
}

TEST(LetteringAdvance, IsTheGlyphWidthPlusOneAndABlankForCodesWithoutAGlyph) {
  EXPECT_EQ(letteringAdvance('i'), 6);
  EXPECT_EQ(letteringAdvance(' '), 11);
  EXPECT_EQ(letteringAdvance('z'), imageWidth(largeFont['z' - 32]) + 1);
  // Codes on both sides of the glyphs: '{' is 123, right after 'z', and 10 lies below 32, where
  // code - 32 would be a negative index.
  for (std::uint8_t code : {std::uint8_t{'{'}, std::uint8_t{127}, std::uint8_t{200}, std::uint8_t{10}})
    EXPECT_EQ(letteringAdvance(code), 11) << int(code);
  EXPECT_EQ(letteringWidth("i i"), 6 + 11 + 6);
  EXPECT_EQ(letteringWidth(""), 0);
}

TEST_F(Lettering, ALineIsCentredOnItsWidthWithTheGapsCounted) {
  // "ii": 12 pixels, so it starts at 154 and the second "i" at 160.
  drawSolidLine(50, "ii");
  for (int x : {154, 160}) EXPECT_TRUE(inkInColumn(x, 50, 14)) << x;
  // The glyphs take 154..158 and 160..164, with gaps at 159 and 165; the last column of each "i"
  // holds no ink either.
  for (int x : {153, 158, 159, 164, 165}) EXPECT_FALSE(inkInColumn(x, 50, 14)) << x;

  const char* line = "Presents";
  int total = 0;
  for (const char* c = line; *c; ++c) total += imageWidth(largeFont[*c - 32]) + 1;
  ASSERT_EQ(letteringWidth(line), total);
  drawSolidLine(100, line);
  // The first inked column marks the start of the line only because "P" has ink in its first
  // column.
  int first = 0;
  while (!inkInColumn(first, 100, 16)) ++first;
  EXPECT_EQ(first, (320 - total) >> 1);
}

TEST_F(Lettering, SolidGlyphIsColour255WithAShadowDownAndRightOnlyOnBackground) {
  for (char code : {'M', 'g', '-'}) {
    target.assign(target.size(), background);
    setDrawTarget(target.data(), target.size());
    const Glyph glyph = largeFont[code - 32];
    drawSolidGlyph(100, 50, static_cast<std::uint8_t>(code));
    // The box one pixel wider and higher than the glyph, and a margin around it.
    for (int y = 45; y < 50 + imageHeight(glyph) + 5; ++y)
      for (int x = 95; x < 100 + imageWidth(glyph) + 5; ++x) {
        const int j = x - 100, i = y - 50;
        // The order matters: ink wins over the shadow of the pixel up and left of it, and only
        // what is neither stays background.
        const std::uint8_t expected = glyphInk(glyph, j, i)           ? 255
                                      : glyphInk(glyph, j - 1, i - 1) ? 0
                                                                      : background;
        ASSERT_EQ(at(x, y), expected) << code << " at " << x << "," << y;
      }
  }
}

TEST_F(Lettering, TexturedGlyphTakesTheTextureAtTwoRandomOffsetsBelow20) {
  seedRandom(4321);
  // The two initialisers run left to right, so the first number is the column offset and the
  // second the row offset; seeding again gives drawTexturedGlyph the same two.
  const int column = nextRandom() % 20, row = nextRandom() % 20;
  seedRandom(4321);
  const Glyph glyph = largeFont['W' - 32];
  drawTexturedGlyph(100, 50, 'W');
  for (int i = 0; i < imageHeight(glyph) + 1; ++i)
    for (int j = 0; j < imageWidth(glyph) + 1; ++j) {
      const std::uint8_t expected = glyphInk(glyph, j, i)           ? textureAt(column + j, row + i)
                                    : glyphInk(glyph, j - 1, i - 1) ? 0
                                                                    : background;
      ASSERT_EQ(at(100 + j, 50 + i), expected) << j << "," << i;
    }
}

struct RandomUse {
  const char* name;
  const char* line;
  bool textured;
  int numbersDrawn;
};

class LetteringRandomUse : public Lettering, public ::testing::WithParamInterface<RandomUse> {};

TEST_P(LetteringRandomUse, TexturedLinesDrawTwoNumbersPerCharacterSolidOnesNone) {
  const RandomUse& use = GetParam();
  seedRandom(99);
  if (use.textured)
    drawTexturedLine(80, use.line);
  else
    drawSolidLine(80, use.line);
  // The next number shows how far the line moved the generator: it must equal the one that follows
  // numbersDrawn numbers from the same seed, so textured "Ab" is checked against the fifth.
  const int next = nextRandom();
  seedRandom(99);
  for (int i = 0; i < use.numbersDrawn; ++i) nextRandom();
  EXPECT_EQ(next, nextRandom());
}

INSTANTIATE_TEST_SUITE_P(Lines, LetteringRandomUse,
                         ::testing::Values(RandomUse{"TexturedBlank", " ", true, 2},
                                           RandomUse{"TexturedWord", "Ab", true, 4},
                                           RandomUse{"TexturedNoGlyph", "{", true, 2},
                                           RandomUse{"SolidBlank", " ", false, 0},
                                           RandomUse{"SolidWord", "Ab", false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Lettering, ALineOfOneBlankDrawsNothing) {
  drawTexturedLine(80, " ");
  drawSolidLine(120, " ");
  EXPECT_EQ(target, std::vector<std::uint8_t>(target.size(), background));
}

TEST_F(Lettering, TheSameGeneratorStateGivesTheSameLine) {
  auto lettered = [&](std::uint32_t seed) {
    // The size does not change, so the storage stays put and the draw target set in SetUp still
    // points at it; the return hands out a copy.
    target.assign(target.size(), background);
    seedRandom(seed);
    drawTexturedLine(60, "Quib World Wide");
    return target;
  };
  const std::vector<std::uint8_t> first = lettered(7);
  EXPECT_EQ(lettered(7), first);
  EXPECT_NE(lettered(8), first);
}

TEST_F(Lettering, CodesWithoutAGlyphDrawLikeABlank) {
  auto lettered = [&](const char* line, bool textured) {
    target.assign(target.size(), background);
    // With the same seed, the textured lines match only if a code without a glyph uses up as many
    // numbers as a blank; otherwise the last letter would get other offsets.
    seedRandom(3);
    textured ? drawTexturedLine(60, line) : drawSolidLine(60, line);
    return target;
  };
  for (bool textured : {false, true}) {
    EXPECT_EQ(lettered("a{a", textured), lettered("a a", textured)) << textured;
    // \xC8 is code 200, negative where char is signed. A hex escape takes in every hex digit after
    // it, so the letter that follows is z, not a.
    EXPECT_EQ(lettered("a\xC8z", textured), lettered("a z", textured)) << textured;
  }
}

TEST_F(Lettering, ALineWiderThanTheScreenIsCutAtTheTargetsEdges) {
  // A target of 30 rows with guard bytes on both sides.
  constexpr std::size_t guard = 4096, rows = 30;
  std::vector<std::uint8_t> buffer(guard + rows * 320 + guard, background);
  // Only the middle 9600 bytes are the target, so a write past either end shows up in a guard.
  setDrawTarget(buffer.data() + guard, rows * 320);
  const std::string wide(40, 'W');
  ASSERT_GT(letteringWidth(wide.c_str()), 320);
  drawSolidLine(-5, wide.c_str());
  drawSolidLine(20, wide.c_str());
  for (std::size_t i = 0; i < guard; ++i) {
    ASSERT_EQ(buffer[i], background) << i;
    ASSERT_EQ(buffer[guard + rows * 320 + i], background) << i;
  }
  // Cut at both edges, not shifted: ink reaches the first and the last column.
  bool inkLeft = false, inkRight = false;
  for (std::size_t y = 20; y < rows; ++y) {
    inkLeft |= buffer[guard + y * 320] == 255;
    inkRight |= buffer[guard + y * 320 + 319] == 255;
  }
  EXPECT_TRUE(inkLeft);
  EXPECT_TRUE(inkRight);
}

}  // namespace
}  // namespace velmora
