// The key screens as a player sees them: each is replayed from a key script
// in velmora-headless and its snapshot compared pixel for pixel with
// tests/golden/NAME.png.
//
// To rewrite the golden files after a change meant to alter a screen:
//   VELMORA_UPDATE_GOLDEN=1 ctest --preset release -R Golden
// then look at every rewritten PNG before committing it.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "pictures/png_writer.h"
#include "support/png_reader.h"
#include "support/run_program.h"

namespace velmora {
namespace {

using testing::RgbImage;

struct GoldenScreen {
  const char* name;  // tests/golden/NAME.png
  const char* script;
  unsigned seed;  // fixes where the townspeople walk
  int refresh;    // a steady frame, or one the runner repeats exactly
};

void PrintTo(const GoldenScreen& screen, std::ostream* out) {
  *out << screen.name << " at refresh " << screen.refresh << ", seed " << screen.seed;
}

#define GOLDEN_SCRIPT(file) VELMORA_GOLDEN_DIR "/scripts/" file
#define APP_SCRIPT(file) VELMORA_TEST_SCRIPTS "/" file

const GoldenScreen screens[] = {
    // The band scrolls and the line pulses every refresh; this is the last
    // line at full white.
    {"title", GOLDEN_SCRIPT("title.keys"), 1, 4052},
    // The first instruction box, typed (steady 1372 to 1449).
    {"text_box", GOLDEN_SCRIPT("village_and_menu.keys"), 3, 1410},
    // Standing in the street after the boxes (steady 2122 to 2145).
    {"village", GOLDEN_SCRIPT("village_and_menu.keys"), 3, 2134},
    // The party menu over the village (steady from 2226).
    {"main_menu", GOLDEN_SCRIPT("village_and_menu.keys"), 3, 2300},
    // The item shop's buy list (steady 1268 to 1282).
    {"shop", APP_SCRIPT("shops_and_menu.keys"), 3, 1275},
    // Tobin's equipment page with the short sword (steady 3860 to 3902).
    {"equipment", APP_SCRIPT("shops_and_menu.keys"), 3, 3880},
};

bool updating() {
  const char* value = std::getenv("VELMORA_UPDATE_GOLDEN");
  return value != nullptr && std::string(value) == "1";
}

// Writes an RGB frame as an indexed PNG: mode 13h never shows more than 256
// colours, so the golden files stay small.
bool writeIndexedPng(const std::filesystem::path& path, const RgbImage& image) {
  std::vector<std::uint8_t> colourMap;
  std::map<std::uint32_t, std::uint8_t> indexOf;
  std::vector<std::uint8_t> indices(image.rgb.size() / 3);
  for (std::size_t pixel = 0; pixel < indices.size(); ++pixel) {
    const std::uint8_t* rgb = &image.rgb[pixel * 3];
    const std::uint32_t colour = rgb[0] << 16 | rgb[1] << 8 | rgb[2];
    auto found = indexOf.find(colour);
    if (found == indexOf.end()) {
      if (indexOf.size() == 256) return false;
      found = indexOf.emplace(colour, static_cast<std::uint8_t>(indexOf.size())).first;
      colourMap.insert(colourMap.end(), rgb, rgb + 3);
    }
    indices[pixel] = found->second;
  }
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = PNG_FORMAT_RGB_COLORMAP;
  png.colormap_entries = static_cast<png_uint_32>(indexOf.size());
  return png_image_write_to_file(&png, path.c_str(), 0, indices.data(), 0, colourMap.data()) != 0;
}

struct Difference {
  int pixels = 0;
  int firstX = -1, firstY = -1;
  RgbImage picture;  // the golden frame dimmed, every differing pixel magenta
};

Difference compare(const RgbImage& golden, const RgbImage& actual) {
  Difference difference;
  difference.picture = golden;
  for (int y = 0; y < golden.height; ++y)
    for (int x = 0; x < golden.width; ++x) {
      const std::size_t at = (static_cast<std::size_t>(y) * golden.width + x) * 3;
      std::uint8_t* shown = &difference.picture.rgb[at];
      if (golden.rgb[at] == actual.rgb[at] && golden.rgb[at + 1] == actual.rgb[at + 1] &&
          golden.rgb[at + 2] == actual.rgb[at + 2]) {
        for (int c = 0; c < 3; ++c) shown[c] = static_cast<std::uint8_t>(shown[c] / 4);
        continue;
      }
      if (difference.pixels++ == 0) difference.firstX = x, difference.firstY = y;
      shown[0] = 255, shown[1] = 0, shown[2] = 255;
    }
  return difference;
}

std::string colourText(const RgbImage& image, int x, int y) {
  const std::uint8_t* rgb = &image.rgb[(static_cast<std::size_t>(y) * image.width + x) * 3];
  std::ostringstream text;
  text << "(" << int{rgb[0]} << ", " << int{rgb[1]} << ", " << int{rgb[2]} << ")";
  return text.str();
}

class Golden : public ::testing::TestWithParam<GoldenScreen> {};

TEST_P(Golden, SnapshotMatchesTheGoldenPixelForPixel) {
  const GoldenScreen& screen = GetParam();
  const std::filesystem::path data = VELMORA_DATA_DIR;
  if (!std::filesystem::exists(data / "maps.001")) GTEST_SKIP() << "the world's maps are not built";
  // Kept when the test fails, so the actual frame and the diff can be looked at.
  const testing::TemporaryFolder folder("velmora-golden", testing::TemporaryFolder::Keep::whenFailed);
  const std::string name = screen.name;
  const auto actualPath = folder.path() / (name + ".actual.png");
  const auto goldenPath = std::filesystem::path(VELMORA_GOLDEN_DIR) / (name + ".png");

  // The run stops one refresh after the snapshot: nothing later matters.
  const auto run = testing::runHeadless(
      folder.path(), {"--data", data.string(), "--seed", std::to_string(screen.seed), "--keys", screen.script,
                      "--max-refreshes", std::to_string(screen.refresh + 1), "--snap",
                      std::to_string(screen.refresh) + "=" + actualPath.string()});
  ASSERT_EQ(run.status, 124) << run.err;
  const RgbImage actual = testing::readRgbPng(actualPath);
  ASSERT_EQ(actual.width, 320);
  ASSERT_EQ(actual.height, 200);

  if (updating()) {
    ASSERT_TRUE(writeIndexedPng(goldenPath, actual)) << goldenPath << ": cannot be written";
    std::cout << "rewrote " << goldenPath.string() << "\n";
    return;
  }

  const RgbImage golden = testing::readRgbPng(goldenPath);
  ASSERT_FALSE(golden.rgb.empty()) << goldenPath.string()
                                   << " cannot be read; VELMORA_UPDATE_GOLDEN=1 writes it";
  ASSERT_TRUE(golden.width == actual.width && golden.height == actual.height)
      << goldenPath.string() << " is " << golden.width << " x " << golden.height << ", the frame 320 x 200";
  const Difference difference = compare(golden, actual);
  if (difference.pixels == 0) return;
  const auto diffPath = folder.path() / (name + ".diff.png");
  std::string unwritten;
  velmora::writeRgbPng(diffPath.string(), difference.picture.rgb.data(), difference.picture.width,
                       difference.picture.height, unwritten);
  ADD_FAILURE() << name << " at refresh " << screen.refresh << ": " << difference.pixels
                << (difference.pixels == 1 ? " pixel differs from " : " pixels differ from ")
                << goldenPath.string() << "; the first at (" << difference.firstX << ", " << difference.firstY
                << "), golden " << colourText(golden, difference.firstX, difference.firstY) << ", actual "
                << colourText(actual, difference.firstX, difference.firstY)
                << ".\nThe actual frame and the diff (differences in magenta) are in "
                << folder.path().string()
                << "\nIf the change is meant: VELMORA_UPDATE_GOLDEN=1 ctest -R Golden";
}

INSTANTIATE_TEST_SUITE_P(Screens, Golden, ::testing::ValuesIn(screens),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velmora
