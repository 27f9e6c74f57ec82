// The `start` object a modder puts on a map to try it from Tiled: where the
// hero stands, refused like any other object where he could not stand there,
// and printed by `velmora-mapc --start-of` for the play command.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "map_fixture.h"
#include "world_check.h"

namespace velmora::mapc::testing {
namespace {

// Compiles the fixture village with different `start` objects added and compares the outcome with
// an expected cell or refusal. The first test walks a table through the compiler and the map check
// in this process, the second compares encoded map files with and without a start, and the third
// runs the built tool through a shell and reads its output. Tests share no state: each makes its
// own folders and writes the tileset there along with the maps that use it.
struct StartCase {
  const char* what;
  std::string objects;
  std::string fault;  // empty: compiles and checks
  int column = 0, row = 0;
};

TEST(PlayStart, IsTakenWhereTheHeroCanStandAndRefusedElsewhere) {
  const std::string source = "village.tmx: ";
  // The village's room spans columns 20..27 and rows 12..18, so (24, 16) and (21, 13) are open
  // floor and (19, 15) is the wall just left of it. Cell (5, 3) is wall too, but its expected
  // message pins that the range is reported rather than the blocking tile.
  const StartCase cases[] = {
      {"a point", pointObject(90, "try", "start", 24, 16, ""), "", 24, 16},
      {"a one-cell rectangle", rectangleObject(90, "", "start", 21, 13, 1, 1, ""), "", 21, 13},
      {"two starts",
       pointObject(90, "try", "start", 24, 16, "") + pointObject(91, "again", "start", 22, 16, ""),
       source +
           "object 'again' (id 91): is a second start; object 'try' (id 90) is this map's start already"},
      {"a larger rectangle", rectangleObject(90, "", "start", 21, 13, 2, 1, ""),
       source + "object (id 90): a start must be a point or a rectangle covering exactly one cell"},
      {"a property", pointObject(90, "try", "start", 24, 16, stringProperty("map", "maps.002")),
       source + "object 'try' (id 90): unknown property 'map'; it takes no properties"},
      {"on a wall", pointObject(90, "try", "start", 19, 15, ""),
       source + "object 'try' (id 90): the start is cell (19, 15), which is blocking (ground tile 1)"},
      {"near the edge", pointObject(90, "try", "start", 5, 3, ""),
       source + "object 'try' (id 90): the start is cell (5, 3), outside columns 10..228 and rows 7..193, "
                "where the "
                "hero can stand"},
  };
  for (const StartCase& c : cases) {
    SourceFolder folder;
    folder.write(TilesetFixture{});
    MapFixture map = villageMap();
    map.objects += c.objects;
    folder.write(map);
    MapBuild build;
    std::string error;
    // The check runs only on a map that compiled; whichever stage refuses, its message ends up in
    // error.
    const bool compiled = folder.compile(map.file, build, error) && checkMap(build, error);
    if (c.fault.empty()) {
      ASSERT_TRUE(compiled) << c.what << ": " << error;
      // Stops here without a start, since the next lines dereference it.
      ASSERT_TRUE(build.playStart) << c.what;
      EXPECT_EQ(build.playStart->column, c.column) << c.what;
      EXPECT_EQ(build.playStart->row, c.row) << c.what;
    } else {
      EXPECT_FALSE(compiled) << c.what;
      // The checks name the source by its full path, the compiler by its name.
      const std::size_t named = error.find(source);
      // Cuts a leading folder path off the message. If the source name is absent, the whole
      // message is compared, as substr would throw on npos.
      EXPECT_EQ(named == std::string::npos ? error : error.substr(named), c.fault) << c.what;
    }
  }
}

// The map file never carries the start: the game knows nothing of it.
TEST(PlayStart, LeavesTheMapFileAsItWas) {
  SourceFolder plain, started;
  for (SourceFolder* folder : {&plain, &started}) folder->write(TilesetFixture{});
  MapFixture map = villageMap();
  plain.write(map);
  // Added after the plain folder is written, so the two sources differ in this object alone.
  map.objects += pointObject(90, "try", "start", 24, 16, "");
  started.write(map);
  MapBuild a, b;
  std::string error;
  ASSERT_TRUE(plain.compile(map.file, a, error)) << error;
  ASSERT_TRUE(started.compile(map.file, b, error)) << error;
  EXPECT_EQ(encodeMapFile(*a.map), encodeMapFile(*b.map));
}

TEST(PlayStart, StartOfPrintsTheMapFileAndTheCell) {
  SourceFolder folder;
  folder.write(TilesetFixture{});
  MapFixture village = villageMap();
  village.objects += pointObject(90, "try", "start", 24, 16, "");
  folder.write(village);
  folder.write(houseMap());
  folder.writeText("items.csv", fixtureItemsCsv);
  // Returns the tool's exit status, or -1 if the shell did not exit normally. Only standard output
  // reaches out, replacing the text of the run before.
  auto run = [&](const std::string& arguments, std::string& out) {
    const std::string command =
        "cd '" + folder.path().string() + "' && '" VELMORA_MAPC "' " + arguments + " >out.txt 2>err.txt";
    const int status = std::system(command.c_str());
    std::ifstream in(folder.path() / "out.txt");
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  std::string out;
  EXPECT_EQ(run("--start-of --items items.csv village.tmx", out), 0);
  EXPECT_EQ(out, "maps.001 24,16\n");
  // A map without a start still succeeds and prints its name with no cell.
  EXPECT_EQ(run("--start-of --items items.csv house.tmx", out), 0);
  EXPECT_EQ(out, "maps.002\n");
  EXPECT_EQ(run("--start-of --items items.csv village.tmx house.tmx", out), 2);
  EXPECT_EQ(run("--start-of --check-world --items items.csv village.tmx", out), 2);
}

}  // namespace
}  // namespace velmora::mapc::testing
