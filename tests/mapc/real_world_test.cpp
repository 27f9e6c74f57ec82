// The game's own world under data/maps: it compiles without a refusal, passes
// every world check with no warning (no seam, no townsperson unheard), the Tiled project names the looks the
// compiler knows, and every source opens in Tiled and, saved again by Tiled,
// compiles to the same map file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>

#include "map_fixture.h"
#include "world_check.h"

namespace velmora::mapc::testing {
namespace {

const std::filesystem::path dataFolder = std::filesystem::path(VELMORA_SOURCE_DIR) / "data";
const std::filesystem::path mapsFolder = dataFolder / "maps";

std::vector<std::filesystem::path> worldSources() {
  std::vector<std::filesystem::path> sources;
  if (std::filesystem::is_directory(mapsFolder))
    for (const auto& entry : std::filesystem::directory_iterator(mapsFolder))
      if (entry.path().extension() == ".tmx") sources.push_back(entry.path());
  std::sort(sources.begin(), sources.end());
  return sources;
}

ItemNames worldItems() {
  ItemNames items;
  std::string error;
  EXPECT_TRUE(items.load((dataFolder / "items.csv").string(), error)) << error;
  return items;
}

std::string lines(const std::vector<std::string>& all) {
  std::string text;
  for (const std::string& line : all) text += line + "\n";
  return text;
}

std::string fileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class RealWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    sources = worldSources();
    if (sources.empty()) GTEST_SKIP() << "data/maps holds no .tmx yet";
    items = worldItems();
    builds.resize(sources.size());
    std::string error;
    for (std::size_t i = 0; i < sources.size(); ++i)
      ASSERT_TRUE(compileMap(sources[i], items, builds[i], error)) << error;
  }

  std::vector<std::filesystem::path> sources;
  ItemNames items;
  std::vector<MapBuild> builds;
};

TEST_F(RealWorld, CompilesAndPassesTheWorldChecks) {
  const WorldFindings findings = findWorldFaults(builds);
  EXPECT_TRUE(findings.faults.empty()) << lines(findings.faults);
}

// Warnings don't stop the build, so only this keeps seams under the upper
// layer and townspeople nobody can talk to out of the world.
TEST_F(RealWorld, GivesNoWarning) {
  const WorldFindings findings = findWorldFaults(builds);
  EXPECT_TRUE(findings.warnings.empty()) << lines(findings.warnings);
}

// The names a modder picks in Tiled are the ones the compiler takes, in the
// game's order (the first look is the game's appearance 1).
TEST(RealWorldProject, NamesTheLooksTheCompilerKnows) {
  const std::string project = fileText(dataFolder / "velmora.tiled-project");
  std::smatch found;
  ASSERT_TRUE(
      std::regex_search(project, found,
                        std::regex(R"re("name"\s*:\s*"Appearance"\s*,\s*"storageType"\s*:\s*"string"\s*,)re"
                                   R"re(\s*"type"\s*:\s*"enum"\s*,\s*"values"\s*:\s*\[([^\]]*)\])re")))
      << "data/velmora.tiled-project has no enum Appearance stored as a string";
  std::vector<std::string> values;
  const std::string list = found[1];
  const std::regex quoted(R"re("([^"]*)")re");
  for (auto at = std::sregex_iterator(list.begin(), list.end(), quoted); at != std::sregex_iterator(); ++at)
    values.push_back((*at)[1]);
  std::vector<std::string> known;
  for (const AppearanceName& look : appearanceNames) known.push_back(look.name);
  EXPECT_EQ(values, known);
  EXPECT_EQ(appearanceNames[0].code, 1);
  EXPECT_EQ(appearanceNames[1].code, 2);

  const std::string types = fileText(mapsFolder / "objecttypes.xml");
  EXPECT_NE(
      types.find(R"(<property name="appearance" type="string" propertytype="Appearance" default="woman"/>)"),
      std::string::npos)
      << "objecttypes.xml should offer the look by name, defaulting to the compiler's default";
}

TEST_F(RealWorld, EverySourceOpensInTiledAndSavesToTheSameMap) {
  if (std::system("command -v tiled >/dev/null 2>&1") != 0) GTEST_SKIP() << "Tiled is not installed";
  SourceFolder folder;
  for (std::size_t i = 0; i < sources.size(); ++i) {
    const std::filesystem::path saved = folder.path() / sources[i].filename();
    const std::string command = "QT_QPA_PLATFORM=offscreen tiled --export-map '" + sources[i].string() +
                                "' '" + saved.string() + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << sources[i];
    MapBuild again;
    std::string error;
    ASSERT_TRUE(compileMap(saved, items, again, error)) << error;
    EXPECT_TRUE(encodeMapFile(*again.map) == encodeMapFile(*builds[i].map))
        << sources[i] << " compiles to another map once Tiled has saved it";
  }
}

}  // namespace
}  // namespace velmora::mapc::testing
