#include "world_check.h"

#include "map_fault.h"

namespace velmora::mapc {
namespace {

bool blocking(const CompiledMap& map, int column, int row) {
  return map.tileAttributes[map.groundLayer[cellIndex(column, row)]] != 0;
}

std::string groundText(const CompiledMap& map, int column, int row) {
  return "ground tile " + std::to_string(map.groundLayer[cellIndex(column, row)]);
}

// Why the hero cannot be put on the cell, or nothing when he can. where names
// the target map when it is not the one the message starts with.
std::string landingFault(const MapBuild& build, int column, int row, const std::string& where) {
  if (!insideGrid(column, row)) return "the cell lies outside the 240 x 200 grid";
  if (blocking(*build.map, column, row))
    return "the cell is blocking" + where + " (" + groundText(*build.map, column, row) + ")";
  if (const int person = build.map->townspeopleLayer[cellIndex(column, row)])
    return build.townspersonObjects[static_cast<std::size_t>(person)] + where + " stands on the cell";
  return "";
}

// Walks the area the hero can reach from (column, row), stopping at exits,
// which take him away at once. seen keeps areas already walked, so that each
// is checked once however many exits lead into it.
std::string enclosureFault(const MapBuild& build, int column, int row, const std::string& entry,
                           std::vector<std::uint8_t>& seen) {
  const CompiledMap& map = *build.map;
  std::vector<std::size_t> open;
  auto visit = [&](int c, int r) {
    if (!insideGrid(c, r) || seen[cellIndex(c, r)] || blocking(map, c, r)) return;
    seen[cellIndex(c, r)] = 1;
    open.push_back(cellIndex(c, r));
  };
  visit(column, row);
  for (std::size_t next = 0; next < open.size(); ++next) {
    const int c = static_cast<int>(open[next] / mapRows), r = static_cast<int>(open[next] % mapRows);
    if (c < heroLeft || c > heroRight || r < heroTop || r > heroBottom)
      return build.source + ": the hero can walk from " + cellText(column, row) + " (" + entry + ") to " +
             cellText(c, r) +
             "; close every walkable area with blocking tiles within columns 10..228 and rows 7..193";
    if (map.exitLayer[open[next]] != 0) continue;
    visit(c + 1, r);
    visit(c - 1, r);
    visit(c, r + 1);
    visit(c, r - 1);
  }
  return "";
}

const MapBuild* findMap(const std::vector<MapBuild>& builds, const std::string& output) {
  for (const MapBuild& build : builds)
    if (build.output == output) return &build;
  return nullptr;
}

struct WorldWalk {
  const std::vector<MapBuild>& builds;
  std::vector<std::vector<std::uint8_t>> seen;  // per map

  explicit WorldWalk(const std::vector<MapBuild>& all)
      : builds(all), seen(all.size(), std::vector<std::uint8_t>(mapCells, 0)) {}

  // place starts the message; entry says how the hero gets there.
  bool land(const MapBuild& target, int column, int row, const std::string& place, const std::string& where,
            const std::string& entry, std::string& error) {
    const std::string fault = landingFault(target, column, row, where);
    if (!fault.empty()) {
      error = place + ": " + fault;
      return false;
    }
    auto& targetSeen = seen[static_cast<std::size_t>(&target - builds.data())];
    error = enclosureFault(target, column, row, entry, targetSeen);
    return error.empty();
  }
};

bool checkExits(const MapBuild& build, WorldWalk& walk, std::string& error) {
  const CompiledMap& map = *build.map;
  for (int number = 1; number <= largestExitNumber; ++number) {
    const std::string& label = build.exitObjects[static_cast<std::size_t>(number)];
    if (label.empty()) continue;
    const std::string name = map.exitMapNames[static_cast<std::size_t>(number)].data();
    const int x = map.exitDestX[static_cast<std::size_t>(number)],
              y = map.exitDestY[static_cast<std::size_t>(number)];
    const std::string place =
        build.source + ": " + label + ": exit to '" + name + "' " + cellText(x, y).substr(5);
    const MapBuild* target = findMap(walk.builds, name);
    if (!target) {
      error = place + ": no map in the set has the output '" + name + "'";
      return false;
    }
    if (!walk.land(*target, x, y, place, " in " + target->source,
                   "where " + label + " of " + build.source + " leads", error))
      return false;
  }
  return true;
}

}  // namespace

bool checkMap(const MapBuild& build, std::string& error) {
  const CompiledMap& map = *build.map;
  for (int number = 1; number <= build.townspeopleUsed; ++number) {
    const Townsperson& person = map.townspeople[static_cast<std::size_t>(number)];
    const std::string place = build.source + ": " +
                              build.townspersonObjects[static_cast<std::size_t>(number)] +
                              ": townsperson stands on " + cellText(person.column, person.row);
    if (blocking(map, person.column, person.row)) {
      error = place + ", which is blocking (" + groundText(map, person.column, person.row) + ")";
      return false;
    }
    const int first = map.townspeopleLayer[cellIndex(person.column, person.row)];
    if (first != number) {
      error =
          place + ", where " + build.townspersonObjects[static_cast<std::size_t>(first)] + " stands already";
      return false;
    }
  }
  return true;
}

bool checkWorld(const std::vector<MapBuild>& builds, std::string& error) {
  for (const MapBuild& build : builds) {
    if (!checkMap(build, error)) return false;
    const MapBuild* first = findMap(builds, build.output);
    if (first != &build) {
      error = build.source + ": output '" + build.output + "' is also the output of " + first->source;
      return false;
    }
  }
  const MapBuild* start = findMap(builds, startMap);
  if (!start) {
    error = std::string("no map in the set has the output '") + startMap + "', where the game starts";
    return false;
  }
  WorldWalk walk(builds);
  if (!walk.land(*start, startColumn, startRow,
                 start->source + ": the start " + cellText(startColumn, startRow), "", "the start cell",
                 error))
    return false;
  for (const MapBuild& build : builds)
    if (!checkExits(build, walk, error)) return false;
  return true;
}

}  // namespace velmora::mapc
