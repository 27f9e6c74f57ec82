// Small Tiled sources written into a temporary folder: one tileset (a .tsx and
// its indexed PNG) and maps whose rooms, objects and properties each test
// changes to show one fault.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "item_names.h"
#include "map_compiler.h"
#include "support/temporary_folder.h"

namespace velmora::mapc::testing {

constexpr int wallTile = 1;   // blocking
constexpr int floorTile = 2;  // open

// The fixture's sheet: every tile different, every pixel inside 0..119.
std::uint8_t patternPixel(int tile, int x, int y);

struct TilesetFixture {
  std::string file = "tiles.tsx";
  std::string image = "tiles.png";
  int columns = 16, rows = 16;
  std::function<std::uint8_t(int tile, int x, int y)> pixel = patternPixel;
  enum class Sheet { indexed, rgb, missing } sheet = Sheet::indexed;
  // The <tile> elements: walls and chests block, tile 188 previews its animation.
  std::string tiles;
  TilesetFixture();
};

struct MapFixture {
  std::string file = "map.tmx";
  std::string tileset = "tiles.tsx";
  int width = 30, height = 20;
  std::string properties;                    // <property> elements of the map
  std::vector<std::uint32_t> ground, upper;  // gids, row by row
  std::string encoding = "csv";              // csv, xml, base64, base64-zlib or base64-gzip
  std::string objects;                       // <object> elements of the group 'objects'
  // Text replaced in the written .tmx, each at its first occurrence: for
  // bytes the fields above cannot hold.
  std::vector<std::pair<std::string, std::string>> edits;

  // A wall-filled map with an open room from (left, top) to (right, bottom).
  MapFixture(const std::string& output, int left, int top, int right, int bottom);
  void setGround(int column, int row, int tile) {
    ground[static_cast<std::size_t>(row * width + column)] = tile + 1;
  }
  void setUpper(int column, int row, int tile) {
    upper[static_cast<std::size_t>(row * width + column)] = tile + 1;
  }
};

// Object elements, with properties given as ready <property> elements.
std::string pointObject(int id, const std::string& name, const std::string& type, int column, int row,
                        const std::string& properties);
std::string rectangleObject(int id, const std::string& name, const std::string& type, int column, int row,
                            int columns, int rows, const std::string& properties);
std::string stringProperty(const std::string& name, const std::string& value);
std::string intProperty(const std::string& name, int value);
std::string boolProperty(const std::string& name, bool value);
// A property of a custom type, as Tiled writes one with the project loaded.
std::string enumProperty(const std::string& name, const std::string& storage, const std::string& propertyType,
                         const std::string& value);

// A small world that compiles and passes every check: the village "maps.001"
// (room 20..27 x 12..18, the start cell (23, 15) inside) with two townspeople,
// two exits to the house, a chest and a sign; the house "maps.002" (room
// 11..16 x 8..12) with an exit back.
MapFixture villageMap();
MapFixture houseMap();
// A map no exit leads into yet, as a modder tries one: the cave "maps.003"
// (room 11..16 x 8..12) with a start object at (13, 10) and an exit up to
// the village.
MapFixture caveMap();

// The items the fixtures name: 1 "Healing Herb", 100 and 101 both "Signpost",
// 255 "Last Lamp", 300 "Far Lantern".
extern const char* fixtureItemsCsv;
ItemNames fixtureItems();

class SourceFolder {
 public:
  const std::filesystem::path& path() const { return folder_.path(); }
  void write(const TilesetFixture& tileset) const;
  void write(const MapFixture& map) const;
  void writeText(const std::string& name, const std::string& text) const;
  // Compiles one map of the folder; error comes back without the folder's path.
  bool compile(const std::string& file, MapBuild& build, std::string& error) const;

 private:
  velmora::testing::TemporaryFolder folder_{"velmora-mapc"};
};

}  // namespace velmora::mapc::testing
