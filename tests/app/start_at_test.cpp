// Starting at any map: the map and the cell are checked against the data
// folder before the game starts, a refusal is one line and status 2, and the
// run begins on the map as the game itself would show it there.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/map_file.h"
#include "support/run_program.h"
#include "world/map_file_layout.h"
#include "world/view.h"

namespace velmora {
namespace {

using testing::MapFile;
using testing::runHeadless;
using testing::TemporaryFolder;

// maps.001 leads to maps.002 and maps.002 to maps.003; maps.004 is reached by
// nobody. Tile 2 blocks (the walls, and (14, 10) on maps.002), townsperson 1 stands at (20, 12) on
// maps.002.
void writeWorld(const TemporaryFolder& folder) {
  testing::writeEmptyItemDatabase(folder);
  testing::writeIntroTiles(folder);
  MapFile first;
  first.setExit(25, 12, 1);
  first.setExitTable(1, "maps.002", 30, 20);
  first.write(folder / "maps.001");
  MapFile second;
  second.setExit(12, 9, 1);
  second.setExitTable(1, "maps.003", 15, 16);
  second.addTownsperson({1, 20, 12, "Hello"});
  second.setGround(14, 10, 2);
  second.write(folder / "maps.002");
  MapFile().write(folder / "maps.003");
  MapFile().write(folder / "maps.004");
  std::ofstream(folder / "short.map") << "not a map";
}

struct Refused {
  const char* name;
  std::vector<std::string> arguments;
  const char* message;
};

void PrintTo(const Refused& refused, std::ostream* out) {
  for (const auto& argument : refused.arguments) *out << argument << ' ';
}

class StartRefused : public ::testing::TestWithParam<Refused> {};

TEST_P(StartRefused, WithOneLineAndStatus2) {
  TemporaryFolder folder;
  writeWorld(folder);
  std::filesystem::create_directory(folder / "folder.map");
  const auto run = runHeadless(folder.path(), GetParam().arguments);
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, std::string("velmora-headless: ") + GetParam().message + "\n");
  EXPECT_EQ(run.out, "");
}

INSTANTIATE_TEST_SUITE_P(
    Options, StartRefused,
    ::testing::Values(
        // A missing map names the maps there are.
        Refused{"NoSuchMap",
                {"--map", "maps.009"},
                "--map maps.009: no such file (the data folder has maps.001, maps.002, maps.003, maps.004)"},
        Refused{"MapWithANewline",
                {"--map", "maps\n.001"},
                "--map 'maps\\n.001': no such file (the data folder has maps.001, maps.002, maps.003, "
                "maps.004)"},
        Refused{"MapNotUtf8",
                {"--map", "../\xff"},
                "--map takes a map file's name in the data folder (at most 19 characters, no '/'), not "
                "'../\\xFF'"},
        Refused{"MapIsAFolder", {"--map", "folder.map"}, "--map folder.map: is a directory"},
        Refused{
            "MapTooShort", {"--map", "short.map"}, "--map short.map: is 9 bytes, not a map file of 414813"},
        Refused{"MapOutsideTheDataFolder",
                {"--map", "../maps.001"},
                "--map takes a map file's name in the data folder (at most 19 characters, no '/'), not "
                "'../maps.001'"},
        Refused{"NineteenCharactersIsAName",
                {"--map", "a-name-of-twenty-ch"},  // 19: still a name, but no such file
                "--map a-name-of-twenty-ch: no such file (the data folder has maps.001, maps.002, maps.003, "
                "maps.004)"},
        Refused{"TwentyCharactersIsNot",
                {"--map", "a-name-of-twenty-chr"},
                "--map takes a map file's name in the data folder (at most 19 characters, no '/'), not "
                "'a-name-of-twenty-chr'"},
        Refused{"MapNobodyReaches",
                {"--map", "maps.004"},
                "--map maps.004: no exit of the game's maps leads into it; give the hero's cell with --at "
                "COLUMN,ROW"},
        Refused{"AtWithoutMap", {"--at", "12,9"}, "--at needs --map"},
        Refused{"AtWithoutARow",
                {"--map", "maps.002", "--at", "12"},
                "--at takes COLUMN,ROW as two whole numbers, not '12'"},
        Refused{"AtWithAnEmptyRow",
                {"--map", "maps.002", "--at", "12,"},
                "--at takes COLUMN,ROW as two whole numbers, not '12,'"},
        Refused{"AtColumnNotANumber",
                {"--map", "maps.002", "--at", "x,9"},
                "--at takes COLUMN,ROW as two whole numbers, not 'x,9'"},
        Refused{"AtThreeNumbers",
                {"--map", "maps.002", "--at", "12,9,1"},
                "--at takes COLUMN,ROW as two whole numbers, not '12,9,1'"},
        Refused{"AtColumnTooLarge",
                {"--map", "maps.002", "--at", "99999999999,9"},
                "--at takes COLUMN,ROW as two whole numbers, not '99999999999,9'"},
        // Nearer the edge the view would leave the grid.
        Refused{"AtLeftOfTheEdge",
                {"--map", "maps.002", "--at", "9,20"},
                "--map maps.002: the cell 9,20 is outside columns 10..228 and rows 7..193, where the hero "
                "can stand"},
        Refused{"AtRightOfTheEdge",
                {"--map", "maps.003", "--at", "229,193"},
                "--map maps.003: the cell 229,193 is outside columns 10..228 and rows 7..193, where the hero "
                "can stand"},
        Refused{"AtAboveTheEdge",
                {"--map", "maps.003", "--at", "228,6"},
                "--map maps.003: the cell 228,6 is outside columns 10..228 and rows 7..193, where the hero "
                "can stand"},
        Refused{"AtWithANewline",
                {"--map", "maps.002", "--at", "12,\n9"},
                "--at takes COLUMN,ROW as two whole numbers, not '12,\\n9'"},
        Refused{"AtBelowTheEdge",
                {"--map", "maps.002", "--at", "20,194"},
                "--map maps.002: the cell 20,194 is outside columns 10..228 and rows 7..193, where the hero "
                "can stand"},
        Refused{"AtBlockingGround",
                {"--map", "maps.002", "--at", "14,10"},
                "--map maps.002: the cell 14,10 is blocking ground (tile 2)"},
        Refused{"AtATownsperson",
                {"--map", "maps.002", "--at", "20,12"},
                "--map maps.002: the cell 20,12 is where townsperson 1 stands"}),
    [](const auto& info) { return std::string(info.param.name); });

// The last cells the hero may stand on, each edge of the range: the view
// around them still lies inside the grid.
class StartAtTheEdge : public ::testing::TestWithParam<const char*> {};

TEST_P(StartAtTheEdge, IsAccepted) {
  TemporaryFolder folder;
  writeWorld(folder);
  // Walls just outside the range, floor on every cell of it.
  MapFile(1, 2, heroLeft - 1, heroTop - 1, heroRight + 1, heroBottom + 1).write(folder / "maps.005");
  const auto run =
      runHeadless(folder.path(), {"--map", "maps.005", "--at", GetParam(), "--max-refreshes", "60"});
  EXPECT_EQ(run.status, 124) << run.err;
  EXPECT_EQ(run.err, "headless: stopped after 60 refreshes\n");
}

INSTANTIATE_TEST_SUITE_P(Cells, StartAtTheEdge, ::testing::Values("228,193", "228,7", "10,193", "10,7"),
                         [](const auto& info) {
                           std::string name = info.param;
                           name[name.find(',')] = '_';
                           return std::string("Cell").append(name);
                         });

// However many files the data folder holds, a missing map's refusal names
// only the first few of those --map could take.
TEST(StartAt, AMissingMapNamesAFewOfTheMapsThere) {
  TemporaryFolder folder;
  auto sized = [&](const std::string& name, std::uintmax_t bytes) {
    std::ofstream(folder / name).put('\0');
    std::filesystem::resize_file(folder / name, bytes);
  };
  const auto refusal = [&] { return runHeadless(folder.path(), {"--map", "maps.009"}).err; };
  EXPECT_EQ(refusal(), "velmora-headless: --map maps.009: no such file (the data folder has no map file)\n");
  for (int i = 29; i >= 0; --i) sized(std::string("m").append(std::to_string(100 + i)), mapFileBytes);
  // Not a name --map takes, or not a map's size.
  sized("a-name-of-twenty-chr", mapFileBytes);
  sized("a map", mapFileBytes);
  sized("a\nmap", mapFileBytes);
  sized("a-short-one", mapFileBytes - 1);
  std::filesystem::create_directory(folder / "a-folder");
  EXPECT_EQ(
      refusal(),
      "velmora-headless: --map maps.009: no such file (the data folder has m100, m101, m102, m103, m104 "
      "and 25 more)\n");
}

// The first frame drawn after mode 13h began black, the first picture of the
// map: its refresh and its video sum.
struct MapFrame {
  long refresh = -1;
  std::string videoCrc;
};

MapFrame firstMapFrame(const std::filesystem::path& trace) {
  std::istringstream rows(testing::readWholeFile(trace));
  std::string row, black;
  std::getline(rows, row);  // the header
  while (std::getline(rows, row)) {
    std::vector<std::string> fields;
    std::istringstream cells(row);
    for (std::string field; std::getline(cells, field, ',');) fields.push_back(field);
    if (fields.size() < 6 || fields[3] != "13h") continue;
    if (black.empty()) black = fields[4];  // mode 13h begins black
    if (fields[4] != black) return {std::stol(fields[0]), fields[4]};
  }
  return {};
}

// The first refresh whose frame has this video sum, or -1.
long refreshShowing(const std::filesystem::path& trace, const std::string& videoCrc) {
  std::istringstream rows(testing::readWholeFile(trace));
  for (std::string row; std::getline(rows, row);)
    if (row.find("," + videoCrc + ",") != std::string::npos) return std::stol(row);
  return -1;
}

TEST(StartAt, TheFirstMapStartsOnTheFrameTheGameShowsAfterItsOpening) {
  const std::filesystem::path data = VELMORA_DATA_DIR;
  if (!std::filesystem::exists(data / "maps.001")) GTEST_SKIP() << "the world's maps are not built";
  TemporaryFolder folder;
  const auto started =
      runHeadless(folder.path(), {"--data", data.string(), "--map", "maps.001", "--max-refreshes", "200",
                                  "--trace", (folder / "start.csv").string()});
  ASSERT_EQ(started.status, 124) << started.err;
  // Through the fire, the credits, the title and both boxes, standing still.
  const auto played = runHeadless(
      folder.path(), {"--data", data.string(), "--keys", VELMORA_TEST_SCRIPTS "/village_walk.keys",
                      "--max-refreshes", "815", "--trace", (folder / "played.csv").string()});
  ASSERT_EQ(played.status, 124) << played.err;
  const MapFrame frame = firstMapFrame(folder / "start.csv");
  ASSERT_FALSE(frame.videoCrc.empty());
  // Straight onto the map after the start-up's half second; the game shows
  // the same picture only after the fire, the title and both boxes.
  EXPECT_LT(frame.refresh, 60);
  EXPECT_GT(refreshShowing(folder / "played.csv", frame.videoCrc), 200) << frame.videoCrc;
}

TEST(StartAt, WithoutACellTheHeroStandsWhereTheFirstExitIntoTheMapLeads) {
  TemporaryFolder folder;
  writeWorld(folder);
  // maps.003 is reached through maps.002's exit to (15, 16): the same first
  // frame as asking for that cell.
  auto frameAt = [&](std::vector<std::string> arguments, const char* name) {
    arguments.insert(arguments.end(), {"--max-refreshes", "100", "--trace", (folder / name).string()});
    const auto run = runHeadless(folder.path(), arguments);
    EXPECT_EQ(run.status, 124) << run.err;
    return firstMapFrame(folder / name).videoCrc;
  };
  const std::string entered = frameAt({"--map", "maps.003"}, "entered.csv");
  EXPECT_FALSE(entered.empty());
  EXPECT_EQ(entered, frameAt({"--map", "maps.003", "--at", "15,16"}, "asked.csv"));
  EXPECT_NE(entered, frameAt({"--map", "maps.003", "--at", "16,16"}, "beside.csv"));
}

}  // namespace
}  // namespace velmora

namespace velmora {
namespace {

// A recording that began at a map carries a start line; its replay begins
// there, and a --map beside it is refused rather than played on a guess.
TEST(StartAt, AScriptsStartLineStartsTheReplayThere) {
  TemporaryFolder folder;
  writeWorld(folder);
  std::ofstream(folder / "session.keys") << "# a session\nstart maps.003 15,16\n40 down Right\n44 up Right\n";
  std::ofstream(folder / "keys.keys") << "40 down Right\n44 up Right\n";
  auto trace = [&](std::vector<std::string> arguments, const char* name) {
    arguments.insert(arguments.end(), {"--max-refreshes", "120", "--trace", (folder / name).string()});
    const auto run = runHeadless(folder.path(), arguments);
    EXPECT_EQ(run.status, 124) << run.err;
    return testing::readWholeFile(folder / name);
  };
  const std::string replayed = trace({"--keys", "session.keys"}, "replayed.csv");
  EXPECT_FALSE(replayed.empty());
  EXPECT_EQ(replayed, trace({"--map", "maps.003", "--at", "15,16", "--keys", "keys.keys"}, "asked.csv"));

  const auto refused = runHeadless(folder.path(), {"--keys", "session.keys", "--map", "maps.002"});
  EXPECT_EQ(refused.status, 2);
  EXPECT_EQ(refused.err, "velmora-headless: --map: the key script starts at maps.003 15,16 already\n");
  // Two scripts that start apart, one at a name no map has, shown escaped.
  std::ofstream(folder / "broken.keys") << "start maps\xff 15,16\n";
  const auto apart = runHeadless(folder.path(), {"--keys", "session.keys", "--keys", "broken.keys"});
  EXPECT_EQ(apart.status, 2);
  EXPECT_EQ(apart.err,
            "velmora-headless: broken.keys: starts at 'maps\\xFF' 15,16, another script at maps.003 15,16\n");
}

// A start the data no longer allows is refused as --map and --at would be,
// naming the script and its start line.
struct StartLine {
  const char* name;
  const char* script;
  const char* message;
};

void PrintTo(const StartLine& line, std::ostream* out) { *out << line.name; }

class StartLineRefused : public ::testing::TestWithParam<StartLine> {};

TEST_P(StartLineRefused, NamingTheScriptAndTheLine) {
  TemporaryFolder folder;
  writeWorld(folder);
  std::ofstream(folder / "session.keys") << GetParam().script;
  const auto run = runHeadless(folder.path(), {"--keys", "session.keys"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, std::string("velmora-headless: session.keys: ") + GetParam().message + "\n");
  EXPECT_EQ(run.out, "");
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, StartLineRefused,
    ::testing::Values(
        StartLine{"Walled", "start maps.002 14,10\n",
                  "line 1: start maps.002: the cell 14,10 is blocking ground (tile 2)"},
        StartLine{"Gone", "# a session\n\nstart maps.009 15,16\n40 down Right\n",
                  "line 3: start maps.009: no such file (the data folder has maps.001, maps.002, maps.003, "
                  "maps.004)"},
        StartLine{"NoMapName", "start ../maps.001 15,16\n",
                  "line 1: start takes a map file's name in the data folder (at most 19 characters, no '/'), "
                  "not '../maps.001'"},
        StartLine{
            "PastTheEdge", "10 down Right\nstart maps.003 229,20\n",
            "line 2: start maps.003: the cell 229,20 is outside columns 10..228 and rows 7..193, where the "
            "hero can stand"},
        StartLine{"OnATownsperson", "start maps.002 20,12\n",
                  "line 1: start maps.002: the cell 20,12 is where townsperson 1 stands"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velmora
