#include "world_check.h"

#include <algorithm>
#include <optional>

#include "map_fault.h"
#include "world/map_file_view.h"

namespace velmora::mapc {
namespace {

// Each map as the game reads it: the file its build encodes to, read through
// the game's view of a map file, so that the checks judge what the game loads.
class MapFiles {
 public:
  explicit MapFiles(const std::vector<MapBuild>& builds) : files_(builds.size()) {
    for (std::size_t m = 0; m < builds.size(); ++m) files_[m] = encodeMapFile(*builds[m].map);
  }
  MapFileView operator[](std::size_t m) const {
    return *MapFileView::over(files_[m].data(), files_[m].size());
  }

 private:
  std::vector<std::vector<std::uint8_t>> files_;
};

int columnOf(std::size_t cell) { return static_cast<int>(cell / mapRows); }
int rowOf(std::size_t cell) { return static_cast<int>(cell % mapRows); }
std::string cellOf(std::size_t cell) { return cellText(columnOf(cell), rowOf(cell)); }

std::string groundText(const MapFileView& map, int column, int row) {
  return "ground tile " + std::to_string(map.ground(column, row));
}

// Why the hero cannot be put on the cell, or nothing when he can. where names
// the target map when it is not the one the message starts with.
std::string landingFault(const MapBuild& build, const MapFileView& map, int column, int row,
                         const std::string& where) {
  if (!insideGrid(column, row)) return "the cell lies outside the 240 x 200 grid";
  if (map.blocks(column, row))
    return "the cell is blocking" + where + " (" + groundText(map, column, row) + ")";
  if (const int person = map.townsperson(column, row))
    return build.townspersonObjects[static_cast<std::size_t>(person)] + where + " stands on the cell";
  return "";
}

// Walks the area the hero can reach from (column, row), stopping at exits,
// which take him away at once. seen keeps areas already walked, so that each
// is checked once however many exits lead into it.
std::string enclosureFault(const MapBuild& build, const MapFileView& map, int column, int row,
                           const std::string& entry, std::vector<std::uint8_t>& seen) {
  std::vector<std::size_t> open;
  auto visit = [&](int c, int r) {
    if (!insideGrid(c, r) || seen[cellIndex(c, r)] || map.blocks(c, r)) return;
    seen[cellIndex(c, r)] = 1;
    open.push_back(cellIndex(c, r));
  };
  visit(column, row);
  for (std::size_t next = 0; next < open.size(); ++next) {
    const int c = static_cast<int>(open[next] / mapRows), r = static_cast<int>(open[next] % mapRows);
    if (!heroMayStand(c, r))
      return build.source + ": the hero can walk from " + cellText(column, row) + " (" + entry + ") to " +
             cellText(c, r) + "; close every walkable area with blocking tiles within " + heroRange();
    if (map.exit(c, r) != 0) continue;
    visit(c + 1, r);
    visit(c - 1, r);
    visit(c, r + 1);
    visit(c, r - 1);
  }
  return "";
}

// " (the outputs are maps.001, maps.002)": the names an exit could mean.
std::string outputsThere(const std::vector<MapBuild>& builds) {
  std::vector<std::string> outputs;
  for (const MapBuild& build : builds) outputs.push_back(build.output);
  std::sort(outputs.begin(), outputs.end());
  std::string list;
  for (std::size_t i = 0; i < outputs.size(); ++i)
    list += (i == 0 ? "" : i + 1 == outputs.size() ? " and " : ", ") + outputs[i];
  return outputs.size() == 1 ? " (the one output is " + list + ")" : " (the outputs are " + list + ")";
}

const MapBuild* findMap(const std::vector<MapBuild>& builds, const std::string& output) {
  for (const MapBuild& build : builds)
    if (build.output == output) return &build;
  return nullptr;
}

struct WorldWalk {
  const std::vector<MapBuild>& builds;
  const MapFiles& files;
  std::vector<std::vector<std::uint8_t>> seen;  // per map

  WorldWalk(const std::vector<MapBuild>& all, const MapFiles& allFiles)
      : builds(all), files(allFiles), seen(all.size(), std::vector<std::uint8_t>(mapCells, 0)) {}

  // place starts the message; entry says how the hero gets there.
  bool land(const MapBuild& target, int column, int row, const std::string& place, const std::string& where,
            const std::string& entry, std::string& error) {
    const auto m = static_cast<std::size_t>(&target - builds.data());
    const std::string fault = landingFault(target, files[m], column, row, where);
    if (!fault.empty()) {
      error = place + ": " + fault;
      return false;
    }
    error = enclosureFault(target, files[m], column, row, entry, seen[m]);
    return error.empty();
  }
};

bool walkable(const MapFileView& map, std::size_t cell) { return !map.blocks(columnOf(cell), rowOf(cell)); }

std::uint8_t exitOf(const MapFileView& map, std::size_t cell) {
  return map.exit(columnOf(cell), rowOf(cell));
}

bool isExit(const MapFileView& map, std::size_t cell) {
  return exitOf(map, cell) != 0 && walkable(map, cell);
}

// "exit to 'maps.002' (12, 10)"
std::string exitText(const MapFileView& map, int number) {
  return "exit to '" + std::string(map.exitMapName(number)) + "' (" + std::to_string(map.exitDestX(number)) +
         ", " + std::to_string(map.exitDestY(number)) + ")";
}

// The areas of one map: the walkable cells that are no exit, joined where
// the hero can step from one to the next. An exit cell ends a walk (it takes
// him away), so it belongs to no area; it is where the areas beside it lead.
struct Areas {
  std::vector<int> area;                        // per cell; -1 for blocking and exit cells
  std::vector<std::vector<std::size_t>> cells;  // per area, in the order the fill met them
  std::vector<std::vector<std::size_t>> exits;  // per area, the exit cells next to it
};

Areas findAreas(const MapFileView& map) {
  Areas areas;
  areas.area.assign(mapCells, -1);
  std::vector<std::size_t> exitSeen(mapCells, 0);  // area + 1 that listed the exit last
  for (std::size_t first = 0; first < mapCells; ++first) {
    if (areas.area[first] >= 0 || !walkable(map, first) || exitOf(map, first) != 0) continue;
    const int number = static_cast<int>(areas.cells.size());
    std::vector<std::size_t>& cells = areas.cells.emplace_back();
    std::vector<std::size_t>& exits = areas.exits.emplace_back();
    areas.area[first] = number;
    cells.push_back(first);
    for (std::size_t next = 0; next < cells.size(); ++next) {
      const int c = columnOf(cells[next]), r = rowOf(cells[next]);
      const int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
      for (const auto& step : steps) {
        if (!insideGrid(c + step[0], r + step[1])) continue;
        const std::size_t cell = cellIndex(c + step[0], r + step[1]);
        if (!walkable(map, cell)) continue;
        if (exitOf(map, cell) != 0) {
          if (exitSeen[cell] != static_cast<std::size_t>(number) + 1) exits.push_back(cell);
          exitSeen[cell] = static_cast<std::size_t>(number) + 1;
        } else if (areas.area[cell] < 0) {
          areas.area[cell] = number;
          cells.push_back(cell);
        }
      }
    }
  }
  return areas;
}

struct World {
  const std::vector<MapBuild>& builds;
  const MapFiles& files;
  std::vector<Areas> areas;  // per map
  std::vector<std::string>& faults;

  std::size_t indexOf(const MapBuild& build) const {
    return static_cast<std::size_t>(&build - builds.data());
  }
};

// Where each exit leads, or nothing when the hero cannot be put there (which
// the landing check reports).
struct Landing {
  std::size_t map;
  std::size_t cell;
};

std::optional<Landing> landingOf(const World& world, const MapBuild& build, int number) {
  const MapFileView map = world.files[world.indexOf(build)];
  const MapBuild* target = findMap(world.builds, std::string(map.exitMapName(number)));
  const int x = map.exitDestX(number), y = map.exitDestY(number);
  if (!target || !landingFault(*target, world.files[world.indexOf(*target)], x, y, "").empty())
    return std::nullopt;
  return Landing{world.indexOf(*target), cellIndex(x, y)};
}

// Where the hero can go: every exit cell he steps on and every area he walks
// in, in every map, walking from the starts and through every exit he reaches.
struct Walked {
  std::vector<std::vector<std::uint8_t>> exitCells;  // per map, per cell
  std::vector<std::vector<std::uint8_t>> areas;      // per map, per area

  bool reaches(std::size_t m) const {
    return std::find(areas[m].begin(), areas[m].end(), 1) != areas[m].end() ||
           std::find(exitCells[m].begin(), exitCells[m].end(), 1) != exitCells[m].end();
  }
};

Walked walkWorld(const World& world, std::vector<Landing> open) {
  Walked walked;
  walked.exitCells.assign(world.builds.size(), std::vector<std::uint8_t>(mapCells, 0));
  for (std::size_t m = 0; m < world.builds.size(); ++m)
    walked.areas.emplace_back(world.areas[m].cells.size(), 0);
  auto takeExit = [&](std::size_t m, std::size_t cell) {
    if (walked.exitCells[m][cell]) return;
    walked.exitCells[m][cell] = 1;
    if (const auto next = landingOf(world, world.builds[m], exitOf(world.files[m], cell)))
      open.push_back(*next);
  };
  while (!open.empty()) {
    const Landing at = open.back();
    open.pop_back();
    if (isExit(world.files[at.map], at.cell)) {
      takeExit(at.map, at.cell);
      continue;
    }
    const int area = world.areas[at.map].area[at.cell];
    if (area < 0 || walked.areas[at.map][static_cast<std::size_t>(area)]) continue;
    walked.areas[at.map][static_cast<std::size_t>(area)] = 1;
    for (std::size_t cell : world.areas[at.map].exits[static_cast<std::size_t>(area)]) takeExit(at.map, cell);
  }
  return walked;
}

// Where each exit whose destination is refused would put the hero once it is
// mended: beside the cell, and for a map name that is no output, on that cell
// of any map he never reaches otherwise (the map it meant). Walking from these
// too, what the refused exit cuts off is not reported again; its own line
// says the cause.
std::vector<Landing> landingsOnceMended(const World& world, const Walked& walked) {
  std::vector<Landing> near;
  for (const MapBuild& build : world.builds) {
    const MapFileView map = world.files[world.indexOf(build)];
    for (int number = 1; number <= largestExitNumber; ++number) {
      if (build.exitObjects[static_cast<std::size_t>(number)].empty() || landingOf(world, build, number))
        continue;
      const MapBuild* target = findMap(world.builds, std::string(map.exitMapName(number)));
      std::vector<std::size_t> meant;
      if (target) meant.push_back(world.indexOf(*target));
      for (std::size_t m = 0; m < world.builds.size() && !target; ++m)
        if (!walked.reaches(m)) meant.push_back(m);
      const int x = map.exitDestX(number), y = map.exitDestY(number);
      const int steps[5][2] = {{0, 0}, {1, 0}, {-1, 0}, {0, 1}, {0, -1}};
      for (std::size_t t : meant)
        for (const auto& step : steps)
          if (insideGrid(x + step[0], y + step[1]) &&
              walkable(world.files[t], cellIndex(x + step[0], y + step[1])))
            near.push_back(Landing{t, cellIndex(x + step[0], y + step[1])});
    }
  }
  return near;
}

// startOf names, per map, the start its exits are judged from (none: not judged).
void checkExitsUsable(const World& world, const Walked& walked, const std::vector<std::string>& startOf) {
  for (const MapBuild& build : world.builds) {
    const MapFileView map = world.files[world.indexOf(build)];
    const auto& mapReached = walked.exitCells[world.indexOf(build)];
    for (const ExitRectangle& exit : build.exitRectangles) {
      bool anyWalkable = false, anyReached = false;
      for (int column = exit.left; column <= exit.right; ++column)
        for (int row = exit.top; row <= exit.bottom; ++row) {
          const std::size_t cell = cellIndex(column, row);
          if (!walkable(map, cell)) {
            world.faults.push_back(build.source + ": " + exit.label + ": covers " + cellText(column, row) +
                                   ", which is blocking (" + groundText(map, column, row) +
                                   "); the hero can never step on it");
            continue;
          }
          anyWalkable = true;
          anyReached = anyReached || mapReached[cell];
        }
      // No start to judge from is a fault of its own.
      if (anyWalkable && !anyReached && !startOf[world.indexOf(build)].empty())
        world.faults.push_back(build.source + ": " + exit.label + ": " + exitText(map, exit.number) +
                               ": the hero can never reach it from " + startOf[world.indexOf(build)]);
    }
  }
}

// A destination on an exit cell sends the hero on at once; exits that send
// him on to one another in a circle never let him arrive anywhere.
void checkExitChains(const World& world) {
  for (const MapBuild& build : world.builds) {
    const std::size_t m = world.indexOf(build);
    for (int number = 1; number <= largestExitNumber; ++number) {
      if (build.exitObjects[static_cast<std::size_t>(number)].empty()) continue;
      // One line a circle: for its first exit in the order the maps are given.
      std::vector<std::pair<std::size_t, int>> chain{{m, number}};
      std::optional<Landing> at = landingOf(world, build, number);
      bool circle = false;
      while (at && isExit(world.files[at->map], at->cell)) {
        const std::pair<std::size_t, int> next{at->map, exitOf(world.files[at->map], at->cell)};
        if (std::find(chain.begin(), chain.end(), next) != chain.end()) {
          circle = next == chain.front() && *std::min_element(chain.begin(), chain.end()) == chain.front();
          break;
        }
        chain.push_back(next);
        at = landingOf(world, world.builds[next.first], next.second);
      }
      if (!circle) continue;
      const MapBuild& first = world.builds[chain[1].first];
      world.faults.push_back(build.source + ": " + build.exitObjects[static_cast<std::size_t>(number)] +
                             ": " + exitText(world.files[m], number) + ": lands on the exit of " +
                             first.exitObjects[static_cast<std::size_t>(chain[1].second)] + " of " +
                             first.source + ", and the exits send the hero on round a circle of " +
                             std::to_string(chain.size()) + " forever");
    }
  }
}

// An exit whose destination is an area without a way out shuts the hero in.
void checkDestinationsLeadOn(const World& world) {
  for (const MapBuild& build : world.builds) {
    for (int number = 1; number <= largestExitNumber; ++number) {
      const std::string& label = build.exitObjects[static_cast<std::size_t>(number)];
      if (label.empty()) continue;
      const auto landing = landingOf(world, build, number);
      if (!landing) continue;
      const MapBuild& target = world.builds[landing->map];
      if (isExit(world.files[landing->map], landing->cell)) continue;
      const Areas& areas = world.areas[landing->map];
      const auto area = static_cast<std::size_t>(areas.area[landing->cell]);
      if (!areas.exits[area].empty()) continue;
      const std::size_t size = areas.cells[area].size();
      world.faults.push_back(
          build.source + ": " + label + ": " + exitText(world.files[world.indexOf(build)], number) +
          ": the hero arrives in an area of " + groupedNumber(static_cast<long long>(size)) +
          (size == 1 ? " cell of " : " cells of ") + target.source + " that has no exit and leads to none");
    }
  }
}

// What the screen may show while the hero stands in an area: the area and
// the exits beside it, every blocking cell that touches them (its walls and
// the decoration he walks past), and the map's fill tile. What belongs to no
// place the hero can ever be in is scenery and may show too: a fenced garden,
// the solid inside of a wood. Anything else belongs to another area he can be
// put in (by the start or an exit) but cannot walk to from here: its floor,
// its exits, or the walls around them.
class ViewCheck {
 public:
  // landed: per area, whether the hero can be put in it.
  ViewCheck(const MapBuild& build, const MapFileView& map, const Areas& areas,
            const std::vector<std::uint8_t>& landed)
      : build_(build),
        map_(map),
        areas_(areas),
        stamp_(mapCells, 0),
        place_(mapCells, 0),
        touchesPlace_(mapCells, 0) {
    for (std::size_t area = 0; area < landed.size(); ++area) {
      if (!landed[area]) continue;
      for (std::size_t cell : areas.cells[area]) place_[cell] = 1;
      for (std::size_t cell : areas.exits[area]) place_[cell] = 1;
    }
    for (std::size_t cell = 0; cell < mapCells; ++cell)
      touchesPlace_[cell] = anyNeighbour(cell, [&](std::size_t other) { return place_[other] != 0; });
  }

  // One line for the first place in the area where the screen shows another.
  std::optional<std::string> check(std::size_t area) {
    const int token = static_cast<int>(area) + 1;
    std::vector<std::size_t> centres = areas_.cells[area];
    centres.insert(centres.end(), areas_.exits[area].begin(), areas_.exits[area].end());
    std::sort(centres.begin(), centres.end());
    for (std::size_t cell : centres) stamp_[cell] = token;
    int left = mapColumns, right = -1, top = mapRows, bottom = -1;
    for (std::size_t cell : centres) {
      left = std::min(left, columnOf(cell) - screenLeft);
      right = std::max(right, columnOf(cell) + screenRight);
      top = std::min(top, rowOf(cell) - screenAbove);
      bottom = std::max(bottom, rowOf(cell) + screenBelow);
    }
    left = std::max(left, 0), top = std::max(top, 0);
    right = std::min(right, mapColumns - 1), bottom = std::min(bottom, mapRows - 1);
    // Shown-elsewhere cells counted over the box the area's screens cover,
    // so each screen is one lookup, not 240.
    const int width = right - left + 1, height = bottom - top + 1;
    std::vector<int> sums(static_cast<std::size_t>((width + 1) * (height + 1)), 0);
    auto sumAt = [&](int i, int j) -> int& { return sums[static_cast<std::size_t>(j * (width + 1) + i)]; };
    for (int j = 0; j < height; ++j)
      for (int i = 0; i < width; ++i)
        sumAt(i + 1, j + 1) = sumAt(i, j + 1) + sumAt(i + 1, j) - sumAt(i, j) +
                              (elsewhere(cellIndex(left + i, top + j), token) ? 1 : 0);
    for (std::size_t centre : centres) {
      const int x0 = std::max(columnOf(centre) - screenLeft, left) - left;
      const int x1 = std::min(columnOf(centre) + screenRight, right) - left + 1;
      const int y0 = std::max(rowOf(centre) - screenAbove, top) - top;
      const int y1 = std::min(rowOf(centre) + screenBelow, bottom) - top + 1;
      if (sumAt(x1, y1) - sumAt(x0, y1) - sumAt(x1, y0) + sumAt(x0, y0) == 0) continue;
      for (int i = x0; i < x1; ++i)
        for (int j = y0; j < y1; ++j) {
          const std::size_t shown = cellIndex(left + i, top + j);
          if (!elsewhere(shown, token)) continue;
          return build_.source + ": from " + cellOf(centre) + " the screen shows " + cellOf(shown) + " (" +
                 groundText(map_, left + i, top + j) + "), which " +
                 (walkable(map_, shown) ? "lies in" : "borders") +
                 " an area the hero cannot walk to from there";
        }
    }
    return std::nullopt;
  }

 private:
  template <typename Test>
  static bool anyNeighbour(std::size_t cell, Test test) {
    const int c = columnOf(cell), r = rowOf(cell);
    for (int dc = -1; dc <= 1; ++dc)
      for (int dr = -1; dr <= 1; ++dr)
        if ((dc || dr) && insideGrid(c + dc, r + dr) && test(cellIndex(c + dc, r + dr))) return true;
    return false;
  }

  bool elsewhere(std::size_t cell, int token) const {
    if (map_.ground(columnOf(cell), rowOf(cell)) == build_.fillTile) return false;
    if (walkable(map_, cell)) return place_[cell] && stamp_[cell] != token;
    if (!touchesPlace_[cell]) return false;
    return !anyNeighbour(cell, [&](std::size_t other) { return stamp_[other] == token; });
  }

  const MapBuild& build_;
  const MapFileView map_;
  const Areas& areas_;
  std::vector<int> stamp_;                  // area + 1 of the area whose cells were marked last
  std::vector<std::uint8_t> place_;         // in an area the hero can be put in, or an exit beside one
  std::vector<std::uint8_t> touchesPlace_;  // one of the 8 neighbours is such a cell
};

// The screens of every area the hero can be put in: the start's and every
// exit destination's, whether or not he can get there from the start.
void checkViews(const World& world, const std::vector<Landing>& starts) {
  std::vector<std::vector<std::uint8_t>> landed(world.builds.size());
  for (std::size_t m = 0; m < world.builds.size(); ++m) landed[m].assign(world.areas[m].cells.size(), 0);
  auto land = [&](const Landing& at) {
    const int area = world.areas[at.map].area[at.cell];
    if (area >= 0) landed[at.map][static_cast<std::size_t>(area)] = 1;
  };
  for (const Landing& start : starts) land(start);
  for (const MapBuild& build : world.builds)
    for (int number = 1; number <= largestExitNumber; ++number)
      if (!build.exitObjects[static_cast<std::size_t>(number)].empty())
        if (const auto landing = landingOf(world, build, number)) land(*landing);
  for (std::size_t m = 0; m < world.builds.size(); ++m) {
    ViewCheck views(world.builds[m], world.files[m], world.areas[m], landed[m]);
    for (std::size_t area = 0; area < landed[m].size(); ++area)
      if (landed[m][area])
        if (const auto fault = views.check(area)) world.faults.push_back(*fault);
  }
}

// The hero reads a townsperson's words facing them from a neighbouring cell
// he can walk to; a wanderer may be met wherever they can walk (exits do not
// stop them), a stationary one only beside their own cell.
void checkTownspeopleHeard(const World& world, const Walked& walked, std::vector<std::string>& warnings) {
  for (const MapBuild& build : world.builds) {
    const std::size_t m = world.indexOf(build);
    // A map he never enters has its own line; one for each of its people would add nothing.
    if (!walked.reaches(m)) continue;
    const MapFileView map = world.files[m];
    const Areas& areas = world.areas[m];
    auto heroCanStand = [&](int column, int row) {
      if (!insideGrid(column, row)) return false;
      const int area = areas.area[cellIndex(column, row)];
      return area >= 0 && walked.areas[m][static_cast<std::size_t>(area)];
    };
    for (int number = 1; number <= build.townspeopleUsed; ++number) {
      const std::uint8_t* record = map.townspersonRecord(number);
      if (record[townspersonField::message] == 0) continue;
      const int column = readInt16(record + townspersonField::column);
      const int row = readInt16(record + townspersonField::row);
      std::vector<std::size_t> open{cellIndex(column, row)};
      std::vector<std::uint8_t> seen(mapCells, 0);
      seen[open.front()] = 1;
      bool heard = false;
      for (std::size_t next = 0; next < open.size() && !heard; ++next) {
        const int c = columnOf(open[next]), r = rowOf(open[next]);
        const int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (const auto& step : steps) {
          heard = heard || heroCanStand(c + step[0], r + step[1]);
          if (record[townspersonField::stationary] || !insideGrid(c + step[0], r + step[1])) continue;
          const std::size_t cell = cellIndex(c + step[0], r + step[1]);
          if (seen[cell] || !walkable(map, cell)) continue;
          seen[cell] = 1;
          open.push_back(cell);
        }
      }
      if (!heard)
        warnings.push_back(
            build.source + ": warning: " + build.townspersonObjects[static_cast<std::size_t>(number)] +
            ": townsperson on " + cellText(column, row) +
            ": no cell beside them is one the hero can walk to, so their words are never read");
    }
  }
}

// An upper tile is drawn over the hero; where he is not, its drawn rows must
// show what the ground under it shows, or the map has a seam there.
void checkSeams(const MapBuild& build, const MapFileView& map, std::vector<std::string>& warnings) {
  for (std::size_t cell = 0; cell < mapCells; ++cell) {
    const std::uint8_t upper = map.upper(columnOf(cell), rowOf(cell));
    if (upper == 0) continue;
    const std::uint8_t ground = map.ground(columnOf(cell), rowOf(cell));
    const std::uint8_t* over = map.tilePixels(upper);
    const std::uint8_t* under = map.tilePixels(ground);
    int rows = 0, firstX = -1, firstY = -1;
    for (int y = 0; y < tileSize; ++y) {
      if (over[y * tileSize] == 0) continue;  // a row whose first pixel is 0 is not drawn
      bool differs = false;
      for (int x = 0; x < tileSize; ++x) {
        if (over[y * tileSize + x] == under[y * tileSize + x]) continue;
        if (!differs && firstY < 0) firstX = x, firstY = y;
        differs = true;
      }
      rows += differs ? 1 : 0;
    }
    if (rows == 0) continue;
    warnings.push_back(build.source + ": warning: upper tile " + std::to_string(upper) + " on " +
                       cellOf(cell) + " draws " + std::to_string(rows) +
                       (rows == 1 ? " row that differs" : " rows that differ") + " from ground tile " +
                       std::to_string(ground) +
                       " under it, a seam wherever the hero is not (first at pixel (" +
                       std::to_string(firstX) + ", " + std::to_string(firstY) + "))");
  }
}

void checkExits(const MapBuild& build, WorldWalk& walk, std::vector<std::string>& faults) {
  const MapFileView map = walk.files[static_cast<std::size_t>(&build - walk.builds.data())];
  for (int number = 1; number <= largestExitNumber; ++number) {
    const std::string& label = build.exitObjects[static_cast<std::size_t>(number)];
    if (label.empty()) continue;
    const std::string name(map.exitMapName(number));
    const int x = map.exitDestX(number), y = map.exitDestY(number);
    const std::string place = build.source + ": " + label + ": " + exitText(map, number);
    const MapBuild* target = findMap(walk.builds, name);
    if (!target) {
      faults.push_back(place + ": no map in the set has the output '" + name + "'" +
                       outputsThere(walk.builds));
      continue;
    }
    std::string error;
    if (!walk.land(*target, x, y, place, " in " + target->source,
                   "where " + label + " of " + build.source + " leads", error))
      faults.push_back(error);
  }
}

// Where the game starts a map without a start object: the first exit into it,
// in the order the maps reach one another from the first, as `--map` finds it.
std::optional<Landing> firstEntrance(const World& world, std::size_t target) {
  std::vector<std::size_t> open;
  std::vector<std::uint8_t> seen(world.builds.size(), 0);
  if (const MapBuild* first = findMap(world.builds, startMapFile)) open.push_back(world.indexOf(*first));
  for (std::size_t next = 0; next < open.size(); ++next) {
    const MapFileView map = world.files[open[next]];
    for (int number = 1; number <= largestExitNumber; ++number) {
      const MapBuild* leadsTo = findMap(world.builds, std::string(map.exitMapName(number)));
      if (!leadsTo) continue;
      const std::size_t m = world.indexOf(*leadsTo);
      if (m == target) return Landing{m, cellIndex(map.exitDestX(number), map.exitDestY(number))};
      if (!seen[m]) open.push_back(m);
      seen[m] = 1;
    }
  }
  return std::nullopt;
}

bool anyExitNames(const World& world, const std::string& output) {
  for (std::size_t m = 0; m < world.builds.size(); ++m)
    for (int number = 1; number <= largestExitNumber; ++number)
      if (!world.builds[m].exitObjects[static_cast<std::size_t>(number)].empty() &&
          world.files[m].exitMapName(number) == output)
        return true;
  return false;
}

// A map tried from Tiled before any exit the hero can reach leads into it:
// the play starts it where `--map` would, its exits are judged from there,
// and its being unlinked is a warning, not a fault.
void addTriedStart(World& world, WorldWalk& walk, std::size_t tried, std::vector<Landing>& starts,
                   std::vector<std::string>& startOf, std::vector<std::string>& warnings) {
  if (walkWorld(world, starts).reaches(tried)) return;
  const MapBuild& build = world.builds[tried];
  std::optional<Landing> play = firstEntrance(world, tried);
  if (build.playStart) {
    const int column = build.playStart->column, row = build.playStart->row;
    // A start the hero cannot stand on is the map's own fault, reported with it.
    if (!landingFault(build, world.files[tried], column, row, "").empty()) return;
    std::string error;
    if (!walk.land(build, column, row, "", "", "where " + build.playStart->object + " puts him", error))
      world.faults.push_back(error);
    play = Landing{tried, cellIndex(column, row)};
  }
  if (!play) {
    startOf[tried].clear();
    world.faults.push_back(build.source + ": " + build.output +
                           " is not reached from the start, and no exit leads into it for the play to start "
                           "from; give it a start object");
    return;
  }
  starts.push_back(*play);
  const std::string cell = cellText(columnOf(play->cell), rowOf(play->cell));
  startOf[tried] = "the play's start " + cell + " of " + build.source;
  warnings.push_back(build.source + ": warning: " + build.output + " is not reached from the start: " +
                     (anyExitNames(world, build.output) ? "no exit the hero can reach leads into it yet"
                                                        : "no exit leads into it yet") +
                     "; its exits are judged from the play's start " + cell);
}

bool checkOneMap(const MapBuild& build, const MapFileView& map, std::string& error) {
  for (int number = 1; number <= build.townspeopleUsed; ++number) {
    const std::uint8_t* record = map.townspersonRecord(number);
    const int column = readInt16(record + townspersonField::column);
    const int row = readInt16(record + townspersonField::row);
    const std::string place = build.source + ": " +
                              build.townspersonObjects[static_cast<std::size_t>(number)] +
                              ": townsperson stands on " + cellText(column, row);
    if (map.blocks(column, row)) {
      error = place + ", which is blocking (" + groundText(map, column, row) + ")";
      return false;
    }
    const int first = map.townsperson(column, row);
    if (first != number) {
      error =
          place + ", where " + build.townspersonObjects[static_cast<std::size_t>(first)] + " stands already";
      return false;
    }
  }
  if (const auto& start = build.playStart) {
    const std::string place =
        build.source + ": " + start->object + ": the start is " + cellText(start->column, start->row);
    if (!heroMayStand(start->column, start->row)) {
      error = place + ", outside " + heroRange() + ", where the hero can stand";
      return false;
    }
    if (map.blocks(start->column, start->row)) {
      error = place + ", which is blocking (" + groundText(map, start->column, start->row) + ")";
      return false;
    }
    if (const int person = map.townsperson(start->column, start->row)) {
      error = place + ", where " + build.townspersonObjects[static_cast<std::size_t>(person)] + " stands";
      return false;
    }
  }
  return true;
}

}  // namespace

bool checkMap(const MapBuild& build, std::string& error) {
  const std::vector<std::uint8_t> file = encodeMapFile(*build.map);
  return checkOneMap(build, *MapFileView::over(file.data(), file.size()), error);
}

WorldFindings findWorldFaults(const std::vector<MapBuild>& builds, std::optional<std::size_t> tried) {
  WorldFindings findings;
  std::vector<std::string>& faults = findings.faults;
  std::string error;
  bool outputsApart = true;
  const MapFiles files(builds);
  for (const MapBuild& build : builds) {
    if (!checkOneMap(build, files[static_cast<std::size_t>(&build - builds.data())], error))
      faults.push_back(error);
    const MapBuild* first = findMap(builds, build.output);
    if (first != &build) {
      faults.push_back(build.source + ": output '" + build.output + "' is also the output of " +
                       first->source);
      outputsApart = false;
    }
  }
  // Without one map per name, no exit can be followed.
  if (!outputsApart) return findings;
  const MapBuild* start = findMap(builds, startMapFile);
  if (!start) {
    faults.push_back(std::string("no map in the set has the output '") + startMapFile +
                     "', where the game starts" + outputsThere(builds));
    return findings;
  }
  WorldWalk walk(builds, files);
  const bool startLands = walk.land(*start, startColumn, startRow,
                                    start->source + ": the start " + cellText(startColumn, startRow), "",
                                    "the start cell", error);
  if (!startLands) faults.push_back(error);
  for (const MapBuild& build : builds) checkExits(build, walk, faults);

  World world{builds, files, {}, faults};
  for (std::size_t m = 0; m < builds.size(); ++m) world.areas.push_back(findAreas(files[m]));
  std::vector<Landing> starts;
  std::vector<std::string> startOf(builds.size(),
                                   "the start " + cellText(startColumn, startRow) + " of " + start->source);
  if (startLands) {
    starts.push_back(Landing{world.indexOf(*start), cellIndex(startColumn, startRow)});
    if (tried) addTriedStart(world, walk, *tried, starts, startOf, findings.warnings);
    std::vector<Landing> mended = starts;
    const std::vector<Landing> near = landingsOnceMended(world, walkWorld(world, starts));
    mended.insert(mended.end(), near.begin(), near.end());
    const Walked walked = walkWorld(world, mended);
    checkExitsUsable(world, walked, startOf);
    checkTownspeopleHeard(world, walked, findings.warnings);
  }
  checkExitChains(world);
  checkDestinationsLeadOn(world);
  checkViews(world, starts);
  for (std::size_t m = 0; m < builds.size(); ++m) checkSeams(builds[m], files[m], findings.warnings);
  return findings;
}

bool checkWorld(const std::vector<MapBuild>& builds, std::string& error) {
  const WorldFindings findings = findWorldFaults(builds);
  if (findings.faults.empty()) return true;
  error = findings.faults.front();
  return false;
}

}  // namespace velmora::mapc
