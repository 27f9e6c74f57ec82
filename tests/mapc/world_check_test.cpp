// The world checks on small worlds of two maps: every way the hero could be
// put on a cell he cannot stand on or walk near the grid's edge is refused.
#include "world_check.h"

#include <gtest/gtest.h>

#include "map_fixture.h"

namespace velmora::mapc::testing {
namespace {

struct World {
  MapFixture village = villageMap();
  MapFixture house = houseMap();
};

bool checkFixtureWorld(const World& world, std::string& error) {
  SourceFolder folder;
  folder.write(TilesetFixture{});
  folder.write(world.village);
  folder.write(world.house);
  std::vector<MapBuild> builds(2);
  if (!folder.compile(world.village.file, builds[0], error) ||
      !folder.compile(world.house.file, builds[1], error))
    return false;
  const bool passed = checkWorld(builds, error);
  const std::string prefix = folder.path().generic_string() + "/";
  for (std::size_t at; (at = error.find(prefix)) != std::string::npos;) error.erase(at, prefix.size());
  return passed;
}

TEST(WorldCheck, PassesAWorldWhoseExitsLeadBothWays) {
  std::string error;
  EXPECT_TRUE(checkFixtureWorld(World{}, error)) << error;
}

struct Fault {
  const char* what;
  std::function<void(World&)> change;
  std::string line;
};

std::string exitTo(const std::string& map, int x, int y) {
  return stringProperty("map", map) + intProperty("x", x) + intProperty("y", y);
}

const Fault faults[] = {
    {"an exit to a blocking cell",
     [](World& world) {
       world.house.objects = rectangleObject(1, "way out", "exit", 11, 12, 1, 1, exitTo("maps.001", 19, 15));
     },
     "house.tmx: object 'way out' (id 1): exit to 'maps.001' (19, 15): the cell is blocking in village.tmx "
     "(ground "
     "tile 1)"},
    {"an exit onto a townsperson",
     [](World& world) {
       world.house.objects = rectangleObject(1, "way out", "exit", 11, 12, 1, 1, exitTo("maps.001", 24, 14));
     },
     "house.tmx: object 'way out' (id 1): exit to 'maps.001' (24, 14): object 'baker' (id 1) in village.tmx "
     "stands on "
     "the cell"},
    {"an exit to a map not in the world",
     [](World& world) {
       world.house.objects = rectangleObject(1, "way out", "exit", 11, 12, 1, 1, exitTo("maps.009", 23, 16));
     },
     "house.tmx: object 'way out' (id 1): exit to 'maps.009' (23, 16): no map in the set has the output "
     "'maps.009'"},
    {"an open edge",
     [](World& world) {
       world.house.setGround(13, 7, floorTile);
       world.house.setGround(13, 6, floorTile);
     },
     "house.tmx: the hero can walk from cell (12, 10) (where object 'door' (id 3) of village.tmx leads) to "
     "cell (13, "
     "6); close every walkable area with blocking tiles within columns 10..228 and rows 7..193"},
    {"an edge open to the ground outside the source",
     [](World& world) {
       for (int column = 28; column < 30; ++column) world.village.setGround(column, 15, floorTile);
       world.village.properties += intProperty("fillTile", floorTile);
     },
     "village.tmx: the hero can walk from cell (23, 15) (the start cell) to cell (30, 6); close every "
     "walkable area "
     "with blocking tiles within columns 10..228 and rows 7..193"},
    {"two townspeople on one cell",
     [](World& world) { world.village.objects += pointObject(20, "twin", "townsperson", 24, 14, ""); },
     "village.tmx: object 'twin' (id 20): townsperson stands on cell (24, 14), where object 'baker' (id 1) "
     "stands "
     "already"},
    {"a townsperson on a blocking cell",
     [](World& world) { world.house.objects += pointObject(2, "ghost", "townsperson", 10, 10, ""); },
     "house.tmx: object 'ghost' (id 2): townsperson stands on cell (10, 10), which is blocking (ground tile "
     "1)"},
    {"a blocking start cell", [](World& world) { world.village.setGround(23, 15, wallTile); },
     "village.tmx: the start cell (23, 15): the cell is blocking (ground tile 1)"},
    {"no starting map",
     [](World& world) {
       world.village.properties = stringProperty("output", "maps.003") + intProperty("palette", 1);
     },
     "no map in the set has the output 'maps.001', where the game starts"},
    {"two maps with one output",
     [](World& world) {
       world.house.properties = stringProperty("output", "maps.001") + intProperty("palette", 1);
     },
     "house.tmx: output 'maps.001' is also the output of village.tmx"},
};

TEST(WorldCheck, RefusesEachFaultNamingTheMapAndTheCell) {
  for (const Fault& fault : faults) {
    World world;
    fault.change(world);
    std::string error;
    EXPECT_FALSE(checkFixtureWorld(world, error)) << fault.what;
    EXPECT_EQ(error, fault.line) << fault.what;
  }
}

}  // namespace
}  // namespace velmora::mapc::testing
