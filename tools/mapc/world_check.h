// The checks that the game's rules leave to the maps: the hero always lands on
// a cell he can stand on, never walks near the edge of the grid, can use every
// exit, is never shut in where he arrives, and never sees into an area he
// cannot walk to; every exit leads to a map that exists; townspeople stand
// apart on open ground; upper tiles leave no seam over their ground.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "map_compiler.h"
#include "world/view.h"

namespace velmora::mapc {

// The cells on screen around the hero's cell: 9 to his left and 10 to his
// right, 6 above and 5 below (20 x 12).
constexpr int screenLeft = 9, screenRight = 10, screenAbove = 6, screenBelow = 5;

// Every finding of a world, one line each naming the file, the object or the
// cell, and the fault. Faults fail the build; warnings don't.
struct WorldFindings {
  std::vector<std::string> faults;
  std::vector<std::string> warnings;
};

// One map alone: no townsperson on a blocking cell, no two on one cell.
bool checkMap(const MapBuild& build, std::string& error);

// A whole world: each map's own checks, one map per output name, the start
// cell of "maps.001", every exit's map and destination cell, that every area
// the hero can reach is closed in, that he can reach and step on every exit
// and find a way on from every destination, that no exits send him round in
// a circle, what the screen shows him, and whom he can talk to. tried is the
// map being tried (its place in builds): if no exit the hero can reach leads
// into it yet, that is a warning, and its exits are judged from where the
// play starts it.
WorldFindings findWorldFaults(const std::vector<MapBuild>& builds,
                              std::optional<std::size_t> tried = std::nullopt);

// The first fault of findWorldFaults, if any.
bool checkWorld(const std::vector<MapBuild>& builds, std::string& error);

}  // namespace velmora::mapc
