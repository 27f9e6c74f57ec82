// The world checks on small worlds of two maps: every way the hero could be
// put on a cell he cannot stand on or walk near the grid's edge is refused.
#include "world_check.h"

#include <gtest/gtest.h>

#include "map_fixture.h"

namespace velmora::mapc::testing {
namespace {

// Builds small worlds, changes each in one chosen way and compares what findWorldFaults reports,
// word for word. A World starts as the plain village and house; a table row alters it through its
// change function, fixtureFindings writes and compiles the maps and runs the check, and the test
// compares the lines. The rows of walkFaults, tryings and unheard compare whole lists, so a stray
// or reordered finding fails them, while the rows of faults look at the first fault alone. Each
// row gets a fresh World, since the changes edit it in place.
struct World {
  MapFixture village = villageMap();
  MapFixture house = houseMap();
  std::vector<MapFixture> more;  // maps beyond the two
  std::string tried;             // the map being tried, as --trying names it
};

std::string withoutFolder(std::string line, const SourceFolder& folder) {
  const std::string prefix = folder.path().generic_string() + "/";
  // One line can name two maps, so every occurrence is erased. The search starts over after each
  // erase and still ends, because the prefix holds at least its slash and each pass shortens the
  // line.
  for (std::size_t at; (at = line.find(prefix)) != std::string::npos;) line.erase(at, prefix.size());
  return line;
}

// Every finding of the world, its lines without the fixture's folder; a map
// that does not compile gives its refusal as the one fault.
WorldFindings fixtureFindings(const World& world, const TilesetFixture& tiles = TilesetFixture{}) {
  SourceFolder folder;
  folder.write(tiles);
  std::vector<const MapFixture*> maps{&world.village, &world.house};
  for (const MapFixture& map : world.more) maps.push_back(&map);
  // Sized once and filled by index, so builds[i] belongs to maps[i]: the village is 0, the house
  // 1, and the maps of more follow. The index in tried counts in this same order.
  std::vector<MapBuild> builds(maps.size());
  std::optional<std::size_t> tried;
  std::string error;
  for (std::size_t i = 0; i < maps.size(); ++i) {
    folder.write(*maps[i]);
    // The first map refused ends the run: its error comes back alone, with the folder's path still
    // in it, and the world check never runs.
    if (!folder.compile(maps[i]->file, builds[i], error)) return WorldFindings{{error}, {}};
    // When no file name matches, tried stays unset and the world is judged as the game's own, from
    // the village's start cell.
    if (maps[i]->file == world.tried) tried = i;
  }
  WorldFindings findings = findWorldFaults(builds, tried);
  for (std::string& line : findings.faults) line = withoutFolder(line, folder);
  for (std::string& line : findings.warnings) line = withoutFolder(line, folder);
  return findings;
}

bool checkFixtureWorld(const World& world, std::string& error) {
  // Warnings are dropped here and only the first fault is handed on, so a caller can't tell
  // whether more followed. On success error keeps whatever it held.
  const WorldFindings findings = fixtureFindings(world);
  if (findings.faults.empty()) return true;
  error = findings.faults.front();
  return false;
}

std::string exitTo(const std::string& map, int x, int y) {
  // The cell is where the hero arrives on the named map; the cells the exit itself covers are
  // given to rectangleObject.
  return stringProperty("map", map) + intProperty("x", x) + intProperty("y", y);
}

TEST(WorldCheck, PassesAWorldWhoseExitsLeadBothWays) {
  std::string error;
  EXPECT_TRUE(checkFixtureWorld(World{}, error)) << error;
}

// The upper tiles of the fixture: 5 and 6 draw their even rows, which match
// the floor, and leave out their odd rows (first pixel 0), which don't; 6
// also differs in pixel 7 of row 4, 7 in every pixel of its rows 0 to 2.
std::uint8_t seamPixel(int tile, int x, int y) {
  // Pixel 0 is kept out of the floor by turning it into 1, because a first pixel of 0 is what
  // marks a row as left out. Without this, an even row copied from the floor could start with 0
  // and not be drawn at all.
  const std::uint8_t floor = patternPixel(floorTile, x, y) == 0 ? 1 : patternPixel(floorTile, x, y);
  if (tile == floorTile) return floor;
  if (tile == 5 || tile == 6) {
    // The 99s would differ from the floor if the row were drawn, so a check that ignored the
    // leading 0 would report tile 5 as well.
    if (y % 2 == 1) return x == 0 ? 0 : 99;
    return tile == 6 && y == 4 && x == 7 ? 98 : floor;
  }
  // Rows 0 to 2 are solid 97 and the others start with 0, which gives the expected 3 rows, the
  // first differing at pixel (0, 0).
  if (tile == 7) return y < 3 ? 97 : 0;
  return patternPixel(tile, x, y);
}

TEST(WorldCheck, WarnsOfUpperTilesWhoseDrawnRowsDifferFromTheGround) {
  TilesetFixture tiles;
  tiles.pixel = seamPixel;
  World world;
  // Tile 6 differs in one pixel of one drawn row, so the warning reads "1 row that differs" and
  // points at (7, 4); tile 7 below covers the plural wording.
  world.village.setUpper(22, 13, 6);
  world.village.setUpper(25, 16, 7);
  const WorldFindings findings = fixtureFindings(world, tiles);
  // The streamed text is evaluated only when the expectation fails, so front() is never called on
  // an empty list.
  EXPECT_TRUE(findings.faults.empty()) << findings.faults.front();
  EXPECT_EQ(findings.warnings,
            (std::vector<std::string>{
                "village.tmx: warning: upper tile 6 on cell (22, 13) draws 1 row that differs from ground "
                "tile 2 under it, a seam wherever the hero is not (first at pixel (7, 4))",
                "village.tmx: warning: upper tile 7 on cell (25, 16) draws 3 rows that differ from ground "
                "tile 2 under it, a seam wherever the hero is not (first at pixel (0, 0))"}))
      << "tile 5 on (21, 13) leaves out every row that differs";
}

// A room of the house at column, with its own way back, that the village
// leads into; the house is walled by its fill, so only floors can show.
void addAnnexe(World& world, int column) {
  // With the wall as fill, the walls around a room no longer count as part of it on the screen,
  // and a finding has to name a floor cell.
  world.house.properties += intProperty("fillTile", wallTile);
  world.house.setGround(column, 10, floorTile);
  // The second floor cell carries the exit, so the hero arrives at column, steps right and leaves.
  // Without it the annexe would also be reported as an area with no exit.
  world.house.setGround(column + 1, 10, floorTile);
  world.house.objects +=
      rectangleObject(5, "annexe door", "exit", column + 1, 10, 1, 1, exitTo("maps.001", 23, 16));
  world.village.objects +=
      rectangleObject(20, "annexe", "exit", 20, 12, 1, 1, exitTo("maps.002", column, 10));
}

// The faults only a walk through the whole world finds: exits he cannot use,
// destinations that shut him in, screens that show another area.
struct WorldFault {
  // The lines are the complete list of faults in the order they are found; an empty list means the
  // change must be accepted.
  const char* what;
  std::function<void(World&)> change;
  std::vector<std::string> lines;
};

const WorldFault walkFaults[] = {
    {"an exit over a blocking cell",
     [](World& world) {
       // Two cells wide from column 27, so it covers (27, 15) and (28, 15). Only the second is a
       // wall, and one blocked cell is enough for a fault.
       world.village.objects +=
           rectangleObject(20, "wide door", "exit", 27, 15, 2, 1, exitTo("maps.002", 12, 10));
     },
     {"village.tmx: object 'wide door' (id 20): covers cell (28, 15), which is blocking (ground tile 1); the "
      "hero can never step on it"}},
    {"an exit the hero cannot reach from the start",
     [](World& world) {
       // These cells lie 8 columns right of the room's last column, 16, well inside its screens,
       // yet no screen fault is expected: the hero never gets into this area, so it counts as
       // scenery.
       for (int row = 9; row <= 10; ++row) world.house.setGround(24, row, floorTile);
       world.house.objects +=
           rectangleObject(5, "trapdoor", "exit", 24, 10, 1, 1, exitTo("maps.001", 23, 16));
     },
     {"house.tmx: object 'trapdoor' (id 5): exit to 'maps.001' (23, 16): the hero can never reach it from "
      "the start cell (23, 15) of village.tmx"}},
    {"a destination with no way out",
     [](World& world) {
       // Column 28 is 12 to the right of the room's last column, beyond the 10 its screens reach,
       // so the missing way out is the only finding.
       for (int row = 9; row <= 10; ++row) world.house.setGround(28, row, floorTile);
       world.village.objects +=
           rectangleObject(20, "closet", "exit", 20, 12, 1, 1, exitTo("maps.002", 28, 9));
     },
     {"village.tmx: object 'closet' (id 20): exit to 'maps.002' (28, 9): the hero arrives in an area of 2 "
      "cells of house.tmx that has no exit and leads to none"}},
    {"two rooms that see each other",
     [](World& world) {
       // A room of 3 by 3 cells with its own exit, so only the view is at fault. Without a fill
       // tile its walls give it away first: (19, 8) touches the floor at (20, 9) only by a corner
       // and is still reported. Each direction gets one line, naming the first cell found.
       for (int column = 20; column <= 22; ++column)
         for (int row = 9; row <= 11; ++row) world.house.setGround(column, row, floorTile);
       world.house.objects +=
           rectangleObject(5, "parlour door", "exit", 22, 11, 1, 1, exitTo("maps.001", 23, 16));
       world.village.objects +=
           rectangleObject(20, "parlour", "exit", 24, 18, 1, 1, exitTo("maps.002", 21, 10));
     },
     {"house.tmx: from cell (11, 8) the screen shows cell (19, 8) (ground tile 1), which borders an area the "
      "hero cannot walk to from there",
      "house.tmx: from cell (20, 9) the screen shows cell (11, 7) (ground tile 1), which borders an area the "
      "hero cannot walk to from there"}},
    {"two rooms apart in the fill that see each other's floor",
     [](World& world) {
       // The same parlour as in the case before, but the walls are now fill and say nothing, so
       // the cell reported from (11, 8) moves from the wall (19, 8) to the floor (20, 9).
       world.house.properties += intProperty("fillTile", wallTile);
       for (int column = 20; column <= 22; ++column)
         for (int row = 9; row <= 11; ++row) world.house.setGround(column, row, floorTile);
       world.house.objects +=
           rectangleObject(5, "parlour door", "exit", 22, 11, 1, 1, exitTo("maps.001", 23, 16));
       world.village.objects +=
           rectangleObject(20, "parlour", "exit", 24, 18, 1, 1, exitTo("maps.002", 21, 10));
     },
     {"house.tmx: from cell (11, 8) the screen shows cell (20, 9) (ground tile 2), which lies in an area the "
      "hero cannot walk to from there",
      "house.tmx: from cell (20, 9) the screen shows cell (11, 8) (ground tile 2), which lies in an area the "
      "hero cannot walk to from there"}},
    {"an exit onto an exit of another map that leads on",
     [](World& world) {
       // The portal lands on (11, 12), the cell of the house's "way out", and the hero is sent on
       // from there. Such a chain is allowed as long as it ends.
       world.village.objects +=
           rectangleObject(20, "portal", "exit", 25, 12, 1, 1, exitTo("maps.002", 11, 12));
     },
     {}},
    {"exits that send the hero on to each other",
     [](World& world) {
       world.village.objects +=
           rectangleObject(20, "portal", "exit", 25, 12, 1, 1, exitTo("maps.002", 11, 12));
       // Assigning, not appending, removes the fixture's own "way out", so this exit closes the
       // circle (25, 12) to (11, 12) and back. The circle is reported once, for the portal, and
       // not again for its other member.
       world.house.objects = rectangleObject(1, "way out", "exit", 11, 12, 1, 1, exitTo("maps.001", 25, 12));
     },
     {"village.tmx: object 'portal' (id 20): exit to 'maps.002' (11, 12): lands on the exit of object 'way "
      "out' (id 1) of house.tmx, and the exits send the hero on round a circle of 2 forever"}},
    {"a one-cell room with no way out",
     [](World& world) {
       // The same closet with a single cell, for the singular "1 cell" in the message.
       world.house.setGround(28, 9, floorTile);
       world.village.objects +=
           rectangleObject(20, "closet", "exit", 20, 12, 1, 1, exitTo("maps.002", 28, 9));
     },
     {"village.tmx: object 'closet' (id 20): exit to 'maps.002' (28, 9): the hero arrives in an area of 1 "
      "cell of house.tmx that has no exit and leads to none"}},
    // The screen shows 10 columns right of the hero: the room's last column
    // is 16, so its screens reach column 26 and not 27.
    {"another area's floor 10 columns right of the room",
     [](World& world) { addAnnexe(world, 26); },
     {"house.tmx: from cell (16, 8) the screen shows cell (26, 10) (ground tile 2), which lies in an area "
      "the "
      "hero cannot walk to from there"}},
    {"another area's floor 11 columns right of the room", [](World& world) { addAnnexe(world, 27); }, {}},
    // What a refused destination cuts off is not reported again: the house's
    // way out is reached once the two destinations are open ground.
    {"every way into the house refused",
     [](World& world) {
       // These are the destinations of "door" and "cellar", walled up. The house's "way out" must
       // not show up as unreachable on top of the two refusals.
       world.house.setGround(12, 10, wallTile);
       world.house.setGround(15, 9, wallTile);
     },
     {"village.tmx: object 'door' (id 3): exit to 'maps.002' (12, 10): the cell is blocking in house.tmx "
      "(ground tile 1)",
      "village.tmx: object 'cellar' (id 4): exit to 'maps.002' (15, 9): the cell is blocking in house.tmx "
      "(ground tile 1)"}},
    {"every way into the house naming a map that is not there",
     [](World& world) {
       // The quotes in the pattern confine the edit to a whole property value. The destination
       // cells stay (12, 10) and (15, 9), and the house, which no exit names any more, still adds
       // no line of its own.
       for (int i = 0; i < 3; ++i) world.village.edits.push_back({"\"maps.002\"", "\"maps.02\""});
     },
     {"village.tmx: object 'door' (id 3): exit to 'maps.02' (12, 10): no map in the set has the output "
      "'maps.02' (the outputs are maps.001 and maps.002)",
      "village.tmx: object 'cellar' (id 4): exit to 'maps.02' (15, 9): no map in the set has the output "
      "'maps.02' (the outputs are maps.001 and maps.002)"}},
};

TEST(WorldCheck, FindsEveryExitTheHeroCannotUseAndEveryScreenIntoAnotherArea) {
  for (const WorldFault& fault : walkFaults) {
    World world;
    fault.change(world);
    // Comparing the whole list also catches follow-on findings, which is the point of the rows
    // that expect a single line or none.
    EXPECT_EQ(fixtureFindings(world).faults, fault.lines) << fault.what;
  }
}

// A walled garden he never enters, seen over its fence, is part of the
// place; so is the solid inside of a wood and the fill beyond the map.
TEST(WorldCheck, LetsTheScreenShowScenery) {
  World world;
  // The garden has no exit leading into it. The parlour in walkFaults is reported because the hero
  // can get there; floor he can't reach is not.
  for (int column = 13; column <= 14; ++column) world.house.setGround(column, 14, floorTile);
  world.village.properties += intProperty("fillTile", wallTile);
  const WorldFindings findings = fixtureFindings(world);
  EXPECT_TRUE(findings.faults.empty()) << findings.faults.front();
}

struct Fault {
  const char* what;
  std::function<void(World&)> change;
  // Only the first fault is compared, so a change may cause others after it, but this one has to
  // be found before them.
  std::string line;
};

const Fault faults[] = {
    {"an exit to a blocking cell",
     [](World& world) {
       // Replacing the objects leaves the house with this one exit, so no other exit of the house
       // can supply the first fault.
       world.house.objects = rectangleObject(1, "way out", "exit", 11, 12, 1, 1, exitTo("maps.001", 19, 15));
     },
     "house.tmx: object 'way out' (id 1): exit to 'maps.001' (19, 15): the cell is blocking in village.tmx "
     "(ground tile 1)"},
    {"an exit onto a townsperson",
     [](World& world) {
       // The cell is ordinary floor; the baker standing on it is what refuses the exit.
       world.house.objects = rectangleObject(1, "way out", "exit", 11, 12, 1, 1, exitTo("maps.001", 24, 14));
     },
     "house.tmx: object 'way out' (id 1): exit to 'maps.001' (24, 14): object 'baker' (id 1) in village.tmx "
     "stands on the cell"},
    {"an exit to a map not in the world",
     [](World& world) {
       world.house.objects = rectangleObject(1, "way out", "exit", 11, 12, 1, 1, exitTo("maps.009", 23, 16));
     },
     "house.tmx: object 'way out' (id 1): exit to 'maps.009' (23, 16): no map in the set has the output "
     "'maps.009' (the outputs are maps.001 and maps.002)"},
    {"an open edge",
     [](World& world) {
       // Row 7 is still allowed, as the range 7..193 includes it, so opening (13, 7) alone would
       // not be a fault of this kind. It only lets the hero through to (13, 6), the first cell
       // outside.
       world.house.setGround(13, 7, floorTile);
       world.house.setGround(13, 6, floorTile);
     },
     "house.tmx: the hero can walk from cell (12, 10) (where object 'door' (id 3) of village.tmx leads) to "
     "cell (13, 6); close every walkable area with blocking tiles within columns 10..228 and rows 7..193"},
    {"an edge open to the ground outside the source",
     [](World& world) {
       // Opening columns 28 and 29 of row 15 lets the hero out onto the fill, which is floor here.
       // Cell (30, 15) is within the allowed range, so the walk goes on nine rows up before it
       // leaves the range at (30, 6).
       for (int column = 28; column < 30; ++column) world.village.setGround(column, 15, floorTile);
       world.village.properties += intProperty("fillTile", floorTile);
     },
     "village.tmx: the hero can walk from cell (23, 15) (the start cell) to cell (30, 6); close every "
     "walkable area with blocking tiles within columns 10..228 and rows 7..193"},
    {"two townspeople on one cell",
     [](World& world) { world.village.objects += pointObject(20, "twin", "townsperson", 24, 14, ""); },
     "village.tmx: object 'twin' (id 20): townsperson stands on cell (24, 14), where object 'baker' (id 1) "
     "stands already"},
    {"a townsperson on a blocking cell",
     [](World& world) { world.house.objects += pointObject(2, "ghost", "townsperson", 10, 10, ""); },
     "house.tmx: object 'ghost' (id 2): townsperson stands on cell (10, 10), which is blocking (ground tile "
     "1)"},
    {"a blocking start cell", [](World& world) { world.village.setGround(23, 15, wallTile); },
     "village.tmx: the start cell (23, 15): the cell is blocking (ground tile 1)"},
    {"no starting map",
     [](World& world) {
       // The assignment drops all the fixture's properties, which is why the palette is given
       // again. The message lists maps.002 first although the village comes first in the world:
       // the outputs are sorted by name.
       world.village.properties = stringProperty("output", "maps.003") + intProperty("palette", 1);
     },
     "no map in the set has the output 'maps.001', where the game starts (the outputs are maps.002 and "
     "maps.003)"},
    {"two maps with one output",
     [](World& world) {
       // The village's exits to maps.002 now lead nowhere too, so this row also holds the check to
       // reporting a shared output before it looks at exits.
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

struct Trying {
  const char* what;
  std::function<void(World&)> change;
  // Both lists are compared in full, so a row with an empty one states that nothing of that kind
  // may be reported.
  std::vector<std::string> faults, warnings;
};

// Must stay above tryings: both are set up at run time in the order they are defined, and the rows
// copy this string.
const std::string caveUnlinked =
    "cave.tmx: warning: maps.003 is not reached from the start: no exit leads into it yet; its exits are "
    "judged from the play's start cell (13, 10)";

const Trying tryings[] = {
    {"a new map with a start", [](World&) {}, {}, {caveUnlinked}},
    {"the same world checked as the game's",
     [](World& world) { world.tried.clear(); },
     {"cave.tmx: object 'way up' (id 1): exit to 'maps.001' (23, 16): the hero can never reach it from the "
      "start cell (23, 15) of village.tmx"},
     {}},
    {"an exit the hero cannot reach from the play's start",
     [](World& world) {
       // A single floor cell holding only its exit, cut off from the cave's room. The fault names
       // the play's start cell and cave.tmx, where the row above names the village's start.
       world.more[0].setGround(14, 14, floorTile);
       world.more[0].objects +=
           rectangleObject(2, "sealed", "exit", 14, 14, 1, 1, exitTo("maps.001", 23, 16));
     },
     {"cave.tmx: object 'sealed' (id 2): exit to 'maps.001' (23, 16): the hero can never reach it from the "
      "play's start cell (13, 10) of cave.tmx"},
     {caveUnlinked}},
    {"a new map with nowhere to start",
     [](World& world) {
       // The new list leaves out the start object "here". With no exit leading in either, there is
       // no cell to judge from, and the fault takes the place of the usual warning.
       world.more[0].objects = rectangleObject(1, "way up", "exit", 11, 12, 1, 1, exitTo("maps.001", 23, 16));
     },
     {"cave.tmx: maps.003 is not reached from the start, and no exit leads into it for the play to start "
      "from; "
      "give it a start object"},
     {}},
    {"a start in an area open to the edge",
     [](World& world) {
       world.more[0].setGround(13, 7, floorTile);
       world.more[0].setGround(13, 6, floorTile);
     },
     {"cave.tmx: the hero can walk from cell (13, 10) (where object 'here' (id 9) puts him) to cell (13, 6); "
      "close every walkable area with blocking tiles within columns 10..228 and rows 7..193"},
     {caveUnlinked}},
    {"a map the village leads into already",
     [](World& world) {
       // The house has no need of a start object when tried, because the village's exits already
       // lead into it, and it gets no warning.
       world.more.clear();
       world.tried = "house.tmx";
     },
     {},
     {}},
    // The house's trapdoor room is reached only through the new map.
    {"a new map that leads into a room nothing else reaches",
     [](World& world) {
       for (int row = 9; row <= 10; ++row) world.house.setGround(28, row, floorTile);
       world.house.objects +=
           rectangleObject(5, "trapdoor", "exit", 28, 10, 1, 1, exitTo("maps.001", 23, 16));
       // The list is replaced as a whole, so the start object has to be given again or the row
       // would fail for want of one. "way down" takes the hero to (28, 9), from where he can step
       // onto the trapdoor; that exit must then count as reached.
       world.more[0].objects =
           rectangleObject(1, "way down", "exit", 11, 12, 1, 1, exitTo("maps.002", 28, 9)) +
           pointObject(9, "here", "start", 13, 10, "");
     },
     {},
     {caveUnlinked}},
};

TEST(WorldCheck, TriesAMapNoExitLeadsIntoYetWithAWarning) {
  for (const Trying& trying : tryings) {
    World world;
    world.village.upper.assign(world.village.upper.size(), 0);  // no seam lines among the warnings
    world.more.push_back(caveMap());
    world.tried = "cave.tmx";
    // Runs after the cave is added and named, since the rows index more[0] and two of them clear
    // or rename tried.
    trying.change(world);
    const WorldFindings findings = fixtureFindings(world);
    EXPECT_EQ(findings.faults, trying.faults) << trying.what;
    EXPECT_EQ(findings.warnings, trying.warnings) << trying.what;
  }
}

// The walls of a counter around (21, 14), inside the village's room.
void addCounter(World& world) {
  // Only the four straight neighbours are walled; the diagonal cells stay open, so a diagonal
  // doesn't count as beside someone. The one spelled-out std::pair gives the list its element
  // type, which the bare braces can't.
  for (const auto& [column, row] : {std::pair{20, 14}, {22, 14}, {21, 13}, {21, 15}})
    world.village.setGround(column, row, wallTile);
}

struct Unheard {
  const char* what;
  std::function<void(World&)> change;
  std::vector<std::string> warnings;
};

const Unheard unheard[] = {
    {"a shopkeeper behind a counter",
     [](World& world) {
       addCounter(world);
       world.village.objects +=
           pointObject(20, "keeper", "townsperson", 21, 14,
                       stringProperty("message", "Welcome!") + boolProperty("stationary", true));
     },
     {"village.tmx: warning: object 'keeper' (id 20): townsperson on cell (21, 14): no cell beside them is "
      "one "
      "the hero can walk to, so their words are never read"}},
    {"a shopkeeper behind a counter with nothing to say",
     [](World& world) {
       // The same walled-in cell without a message: there are no words to miss, so there is no
       // warning.
       addCounter(world);
       world.village.objects +=
           pointObject(20, "keeper", "townsperson", 21, 14, boolProperty("stationary", true));
     },
     {}},
    // (20, 19) lies beyond the back door: the hero, sent away by the exit,
    // never stands beside it.
    {"a stationary one whose only neighbour is an exit",
     [](World& world) {
       world.village.setGround(20, 19, floorTile);
       world.village.objects +=
           pointObject(20, "lookout", "townsperson", 20, 19,
                       stringProperty("message", "Halt!") + boolProperty("stationary", true));
     },
     {"village.tmx: warning: object 'lookout' (id 20): townsperson on cell (20, 19): no cell beside them is "
      "one "
      "the hero can walk to, so their words are never read"}},
    {"a wanderer who can walk over the exit into the room",
     [](World& world) {
       world.village.setGround(20, 19, floorTile);
       // Same cell as the row above but without "stationary". What counts is every cell the
       // townsperson can wander to, and some of those have a neighbour the hero can stand on.
       world.village.objects +=
           pointObject(20, "lookout", "townsperson", 20, 19, stringProperty("message", "Halt!"));
     },
     {}},
};

TEST(WorldCheck, WarnsOfTownspeopleWhoseWordsNoCellTheHeroReachesCanRead) {
  for (const Unheard& person : unheard) {
    World world;
    world.village.upper.assign(world.village.upper.size(), 0);  // no seam lines among the warnings
    person.change(world);
    const WorldFindings findings = fixtureFindings(world);
    // A change here may not cause a fault: a townsperson nobody can hear is only worth a warning,
    // and the world still passes.
    EXPECT_TRUE(findings.faults.empty()) << person.what << ": " << findings.faults.front();
    EXPECT_EQ(findings.warnings, person.warnings) << person.what;
  }
}

}  // namespace
}  // namespace velmora::mapc::testing
