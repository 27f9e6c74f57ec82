// The game's own world under data/maps: it compiles without a refusal, passes
// the world checks, and every source opens in Tiled where Tiled is installed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "map_fixture.h"
#include "world_check.h"

namespace velmora::mapc::testing {
namespace {

const std::filesystem::path mapsFolder = std::filesystem::path(VELMORA_SOURCE_DIR) / "data" / "maps";

std::vector<std::filesystem::path> worldSources() {
  std::vector<std::filesystem::path> sources;
  if (std::filesystem::is_directory(mapsFolder))
    for (const auto& entry : std::filesystem::directory_iterator(mapsFolder))
      if (entry.path().extension() == ".tmx") sources.push_back(entry.path());
  std::sort(sources.begin(), sources.end());
  return sources;
}

TEST(RealWorld, CompilesAndPassesTheWorldChecks) {
  const std::vector<std::filesystem::path> sources = worldSources();
  if (sources.empty()) GTEST_SKIP() << "data/maps holds no .tmx yet";
  ItemNames items;
  std::string error;
  ASSERT_TRUE(items.load(std::string(VELMORA_SOURCE_DIR) + "/data/items.csv", error)) << error;
  std::vector<MapBuild> builds(sources.size());
  for (std::size_t i = 0; i < sources.size(); ++i)
    ASSERT_TRUE(compileMap(sources[i], items, builds[i], error)) << error;
  EXPECT_TRUE(checkWorld(builds, error)) << error;
}

TEST(RealWorld, EverySourceOpensInTiled) {
  const std::vector<std::filesystem::path> sources = worldSources();
  if (sources.empty()) GTEST_SKIP() << "data/maps holds no .tmx yet";
  if (std::system("command -v tiled >/dev/null 2>&1") != 0) GTEST_SKIP() << "Tiled is not installed";
  SourceFolder folder;
  for (const auto& source : sources) {
    const std::string command = "QT_QPA_PLATFORM=offscreen tiled --export-map '" + source.string() + "' '" +
                                (folder.path() / "export.tmx").string() + "' >/dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << source;
  }
}

}  // namespace
}  // namespace velmora::mapc::testing
