// The map renderer: ground, townspeople, the upper layer by the game's
// first-pixel rule and exit outlines, coloured with the map's palette.
#include "map_render.h"

#include <gtest/gtest.h>

#include "assets/assets.h"
#include "map_fixture.h"
#include "platform/dac_to_rgb.h"

namespace velmora::mapc::testing {
namespace {

constexpr std::uint8_t floorColour = 10;
constexpr int upperTile = 5;

// Floor tiles are one colour; the upper tile's row 0 starts with 0 (left
// out), row 1 starts with 60 and holds a 0 at x = 8 (drawn, zero and all).
std::uint8_t renderPixel(int tile, int x, int y) {
  if (tile == floorTile) return floorColour;
  // Row 1 alone starts with something other than 0; the 50s in all other rows sit behind a leading
  // 0 and must not show in a picture.
  if (tile == upperTile) return y == 1 ? (x == 8 ? 0 : 60) : (x == 0 ? 0 : 50);
  return patternPixel(tile, x, y);
}

struct Rendered {
  std::unique_ptr<CompiledMap> map;
  maprender::Picture picture;
};

// The renderer reads map files: the compiled map as the compiler writes it.
bool renderCompiled(const CompiledMap& map, const maprender::RenderRequest& request,
                    maprender::Picture& picture, std::string& error) {
  const std::vector<std::uint8_t> file = encodeMapFile(map);
  return maprender::renderMap(*MapFileView::over(file.data(), file.size()), request, picture, error);
}

std::array<std::uint8_t, 3> mapColour(std::uint8_t index) {
  // Indexes below 120 come from the map's own palette: the fixture asks for palette 2, which is
  // entry 1 here. Higher ones come from the base palette at the same index, three DAC values per
  // colour.
  const std::uint8_t* entry = index < 120 ? &mapPalettes[1][index * 3] : &mapBasePalette[index * 3];
  return {dacTo8Bit(entry[0]), dacTo8Bit(entry[1]), dacTo8Bit(entry[2])};
}

std::array<std::uint8_t, 3> pixelAt(const maprender::Picture& picture, int x, int y) {
  // x and y must lie inside the picture; an x past the width would read from the next row.
  const std::uint8_t* rgb = &picture.rgb[static_cast<std::size_t>(y * picture.width + x) * 3];
  return {rgb[0], rgb[1], rgb[2]};
}

class MapRender : public ::testing::Test {
 protected:
  void SetUp() override {
    TilesetFixture tiles;
    tiles.pixel = renderPixel;
    MapFixture source("maps.001", 20, 12, 27, 18);
    source.setUpper(21, 13, upperTile);
    source.objects =
        pointObject(1, "", "townsperson", 22, 13,
                    stringProperty("facing", "left") + intProperty("appearance", 2)) +
        rectangleObject(2, "", "exit", 23, 14, 1, 1,
                        stringProperty("map", "maps.001") + intProperty("x", 22) + intProperty("y", 16));
    folder.write(tiles);
    folder.write(source);
    std::string error;
    // A fatal failure here keeps the test body from running, so the tests can dereference
    // build.map.
    ASSERT_TRUE(folder.compile(source.file, build, error)) << error;
  }

  maprender::Picture render(const maprender::RenderRequest& request) {
    maprender::Picture picture;
    std::string error;
    EXPECT_TRUE(renderCompiled(*build.map, request, picture, error)) << error;
    return picture;
  }

  SourceFolder folder;
  MapBuild build;
};

TEST_F(MapRender, DrawsTheLayersAsTheGameDoes) {
  const maprender::RenderRequest region{20, 12, 4, 3, true, true, false};
  const maprender::Picture picture = render(region);
  ASSERT_EQ(picture.width, 64);
  ASSERT_EQ(picture.height, 48);
  EXPECT_EQ(pixelAt(picture, 5, 40), mapColour(floorColour)) << "ground of cell (20, 14)";
  // The upper tile is in cell (21, 13), one cell right and one down from the region's corner, so
  // its own pixel (0, 0) is at (16, 16).
  EXPECT_EQ(pixelAt(picture, 16 + 3, 16), mapColour(floorColour))
      << "an upper row starting with 0 is left out";
  EXPECT_EQ(pixelAt(picture, 16 + 3, 17), mapColour(60));
  EXPECT_EQ(pixelAt(picture, 16 + 8, 17), mapColour(0)) << "a drawn upper row writes its zeros";

  // Second look, facing left, frame 0, three pixels above its cell (22, 13).
  const std::uint8_t* image = imagePixels(townspeopleImages[8 + 2]);
  int shown = 0;
  for (int y = 0; y < 17; ++y)
    for (int x = 0; x < 16; ++x)
      if (image[y * 16 + x] != 0) {
        // Cell (22, 13) begins at (32, 16) in the picture, and three pixels higher is 13. Zero
        // pixels of the image are not compared.
        EXPECT_EQ(pixelAt(picture, 32 + x, 13 + y), mapColour(image[y * 16 + x])) << x << "," << y;
        ++shown;
      }
  // An image of nothing but zeros would pass the loop without a single comparison.
  EXPECT_GT(shown, 0);

  const maprender::Picture groundOnly = render({20, 12, 4, 3, false, false, false});
  // The same pixel showed 60 above; the one after it lies within the townsperson's 16 by 17
  // pixels.
  EXPECT_EQ(pixelAt(groundOnly, 16 + 3, 17), mapColour(floorColour));
  EXPECT_EQ(pixelAt(groundOnly, 32 + 8, 24), mapColour(floorColour));
}

// The picture is drawn in view-sized pieces: wherever their seams fall, a
// townsperson reaching across one (at rest into the row above, in mid-step
// into the column beside) looks as it does inside one small region.
TEST_F(MapRender, TownspeopleAcrossPieceSeamsAreDrawnWhole) {
  for (const std::int16_t offsetX : {0, -2, -6}) {
    build.map->townspeople[1].offsetX = offsetX;
    const maprender::Picture near = render({20, 12, 4, 3, true, true, false});
    for (const auto& [column, row] : {std::pair{0, 0}, {3, 1}, {3, 2}, {2, 2}, {4, 3}}) {
      // The region runs on to the end of the 30 by 20 source, and each start moves the seams. From
      // (3, 1), the corner of near is at pixel (17 * 16, 11 * 16) = (272, 176) of whole.
      const maprender::Picture whole = render({column, row, 30 - column, 20 - row, true, true, false});
      for (int y = 0; y < near.height; ++y)
        for (int x = 0; x < near.width; ++x)
          ASSERT_EQ(pixelAt(whole, (20 - column) * 16 + x, (12 - row) * 16 + y), pixelAt(near, x, y))
              << "offsetX " << offsetX << ", region from (" << column << ", " << row << "), pixel " << x
              << "," << y;
    }
  }
}

TEST_F(MapRender, OutlinesExitsOnly) {
  const maprender::Picture plain = render({20, 12, 6, 4, false, false, false});
  const maprender::Picture outlined = render({20, 12, 6, 4, false, false, true});
  const int left = 16 * 3, top = 16 * 2;  // cell (23, 14)
  for (int y = 0; y < plain.height; ++y)
    for (int x = 0; x < plain.width; ++x) {
      const bool inCell = x >= left && x < left + 16 && y >= top && y < top + 16;
      // The outline is two pixels wide: offsets 0, 1, 14 and 15 on either axis count as edge, and
      // the square from 2 to 13 must stay as it was.
      const bool onEdge = inCell && (x - left < 2 || x - left > 13 || y - top < 2 || y - top > 13);
      if (onEdge)
        EXPECT_NE(pixelAt(outlined, x, y), pixelAt(plain, x, y)) << x << "," << y;
      else
        EXPECT_EQ(pixelAt(outlined, x, y), pixelAt(plain, x, y)) << x << "," << y;
    }
}

TEST_F(MapRender, RefusesARegionOutsideTheGrid) {
  maprender::Picture picture;
  std::string error;
  EXPECT_FALSE(renderCompiled(*build.map, {230, 0, 11, 5, false, false, false}, picture, error));
  EXPECT_EQ(error, "the region does not lie inside the 240 x 200 grid");
}

}  // namespace
}  // namespace velmora::mapc::testing
