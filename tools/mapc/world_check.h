// The checks that the game's rules leave to the maps: the hero always lands on
// a cell he can stand on, never walks near the edge of the grid, and every
// exit leads to a map that exists; townspeople stand apart on open ground.
#pragma once

#include <string>
#include <vector>

#include "map_compiler.h"

namespace velmora::mapc {

constexpr const char* startMap = "maps.001";
constexpr int startColumn = 23, startRow = 15;
// The hero's cell must stay where the 22 x 14 view around him lies inside the grid.
constexpr int heroLeft = 10, heroRight = 228, heroTop = 7, heroBottom = 193;

// One map alone: no townsperson on a blocking cell, no two on one cell.
bool checkMap(const MapBuild& build, std::string& error);

// A whole world: each map's own checks, one map per output name, the start
// cell of "maps.001", every exit's map and destination cell, and that every
// area the hero can reach is closed in. error gets the first fault found.
bool checkWorld(const std::vector<MapBuild>& builds, std::string& error);

}  // namespace velmora::mapc
