// velmora-mapc's core: one Tiled map (.tmx with its .tsx tileset and PNG sheet)
// compiled into the game's map file, refusing every source the game could not
// play with one line that names the file, the place and the fault.
#pragma once

#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "item_names.h"
#include "map_file.h"

namespace velmora::mapc {

// One exit object: the cells it covers, inclusive, and its exit number.
struct ExitRectangle {
  std::string label;  // "object 'door' (id 8)"
  int number = 0;
  int left = 0, top = 0, right = 0, bottom = 0;
};

// A compiled map and what the world checks need to name its parts.
struct MapBuild {
  std::string source;  // the .tmx as messages name it
  std::string output;  // the map file name it compiles to
  std::unique_ptr<CompiledMap> map;
  int townspeopleUsed = 0;  // records 1..townspeopleUsed come from objects
  std::array<std::string, townspeopleCount> townspersonObjects;  // "object 'baker' (id 12)"
  std::array<std::string, exitCount> exitObjects;                // the first object of each exit
  std::vector<ExitRectangle> exitRectangles;                     // every exit object, in file order
  int fillTile = 0;  // the ground of every cell outside the Tiled map
  // Where `velmora --map` puts the hero when the map is tried from Tiled; not
  // part of the map file.
  struct PlayStart {
    std::string object;
    int column, row;
  };
  std::optional<PlayStart> playStart;
};

bool compileMap(const std::filesystem::path& tmxPath, const ItemNames& items, MapBuild& build,
                std::string& error);

// "object 'baker' (id 12)", or "object (id 12)" when it has no name.
std::string objectLabel(const std::string& name, const std::string& id);

}  // namespace velmora::mapc
