#include "app/start_at.h"

#include <charconv>
#include <cstring>
#include <deque>
#include <filesystem>
#include <iterator>
#include <optional>
#include <set>

#include "platform/files.h"
#include "records/quoted_word.h"
#include "records/shown_word.h"
#include "world/map_file_view.h"
#include "world/view.h"

namespace velmora {

namespace {

StartAt chosen;
// While this is false, startAt returns null and the run opens with the title.
bool chosenSet = false;

std::string cellText(int column, int row) { return std::to_string(column) + "," + std::to_string(row); }

// A map file as the game would load it: whole, or a fault naming what is
// wrong. The view reads bytes, which must outlive it.
std::optional<MapFileView> readMap(const std::string& name, std::string& bytes, std::string& fault) {
  if (!files::readFileOrFault(name.c_str(), bytes, fault)) return std::nullopt;
  const std::optional<MapFileView> map = MapFileView::over(bytes.data(), bytes.size());
  if (!map)
    fault =
        "is " + std::to_string(bytes.size()) + " bytes, not a map file of " + std::to_string(mapFileBytes);
  return map;
}

// The first exit, in the order the game's maps reach one another from the
// first map, whose destination lies on target; maps that can't be read are
// passed by, as the game never goes there either.
bool firstEntrance(const std::string& target, int& column, int& row) {
  std::deque<std::string> open{startMapFile};
  std::set<std::string> seen{startMapFile};
  while (!open.empty()) {
    std::string bytes, unused;
    const std::string name = open.front();
    open.pop_front();
    const std::optional<MapFileView> map = readMap(name, bytes, unused);
    if (!map) continue;
    for (int exit = 1; exit < exitCount; ++exit) {
      const std::string leadsTo(map->exitMapName(exit));
      if (leadsTo.empty()) continue;
      if (leadsTo == target) {
        column = map->exitDestX(exit);
        row = map->exitDestY(exit);
        return true;
      }
      if (seen.insert(leadsTo).second) open.push_back(leadsTo);
    }
  }
  return false;
}

// The files of the data folder one could name instead of a missing map, for
// its refusal: " (the data folder has maps.001, maps.002)". Only a few are
// named, the first in order, however many the folder holds.
std::string mapsThere(const std::string& missing) {
  std::error_code fault;
  if (std::filesystem::exists(std::filesystem::symlink_status(missing, fault))) return "";
  constexpr std::size_t named = 5;
  std::set<std::string> first;
  std::size_t found = 0;
  for (std::filesystem::directory_iterator entries(".", fault), end; !fault && entries != end;
       entries.increment(fault)) {
    const std::string name = entries->path().filename().string();
    std::error_code unsized;
    // Only a name --map takes, of a file the size of a map.
    if (name.size() >= exitNameBytes || shownWord(name) != name ||
        std::filesystem::file_size(entries->path(), unsized) != mapFileBytes || unsized)
      continue;
    ++found;
    first.insert(name);
    if (first.size() > named) first.erase(std::prev(first.end()));
  }
  if (found == 0) return " (the data folder has no map file)";
  std::string list;
  for (const std::string& name : first) list += (list.empty() ? "" : ", ") + name;
  if (found > first.size()) list += " and " + std::to_string(found - first.size()) + " more";
  return " (the data folder has " + list + ")";
}

}  // namespace

// Both numbers must use up their whole side of the comma: "12,7" passes, while "12,7x" fails
// because parsing stops before the end. On false, column or row may already have been overwritten.
bool parseCell(const std::string& text, int& column, int& row) {
  const std::size_t comma = text.find(',');
  if (comma == std::string::npos) return false;
  const char* end = text.data() + text.size();
  auto [columnEnd, columnFault] = std::from_chars(text.data(), text.data() + comma, column);
  auto [rowEnd, rowFault] = std::from_chars(text.data() + comma + 1, end, row);
  return comma > 0 && columnFault == std::errc() && columnEnd == text.data() + comma &&
         rowFault == std::errc() && rowEnd == end && comma + 1 < text.size();
}

bool resolveStartAt(const std::string& map, const std::string* cell, StartAt& start, std::string& fault,
                    const StartAsked& asked) {
  // Exits name maps in the data folder by a short file name; anything else
  // could reach outside it.
  if (map.empty() || map.size() >= exitNameBytes || map.find('/') != std::string::npos || map == "." ||
      map == "..") {
    fault = asked.map + " takes a map file's name in the data folder (at most 19 characters, no '/'), not " +
            quotedWord(map);
    return false;
  }
  const std::string named = asked.map + " " + shownWord(map);
  std::string bytes;
  const std::optional<MapFileView> file = readMap(map, bytes, fault);
  if (!file) {
    fault = named + ": " + fault + mapsThere(map);
    return false;
  }
  int column = 0, row = 0;
  if (cell != nullptr) {
    if (!parseCell(*cell, column, row)) {
      fault = asked.cell + " takes COLUMN,ROW as two whole numbers, not " + quotedWord(*cell);
      return false;
    }
  } else if (map == startMapFile) {
    column = startColumn;
    row = startRow;
  } else if (!firstEntrance(map, column, row)) {
    fault = named + ": no exit of the game's maps leads into it; give the hero's cell with --at COLUMN,ROW";
    return false;
  }
  const std::string where = named + ": the cell " + cellText(column, row);
  if (!heroMayStand(column, row)) {
    fault = where + " is outside " + heroRange() + ", where the hero can stand";
    return false;
  }
  if (file->blocks(column, row)) {
    fault = where + " is blocking ground (tile " + std::to_string(file->ground(column, row)) + ")";
    return false;
  }
  const std::uint8_t person = file->townsperson(column, row);
  if (person != nobodyInCell) {
    fault = where + " is where townsperson " + std::to_string(person) + " stands";
    return false;
  }
  std::memcpy(start.map, map.c_str(), map.size() + 1);
  start.column = column;
  start.row = row;
  return true;
}

void setStartAt(const StartAt& start) {
  chosen = start;
  chosenSet = true;
}

bool startRunAt(const std::string& map, const std::string* cell, std::string& fault,
                const StartAsked& asked) {
  StartAt start;
  if (!resolveStartAt(map, cell, start, fault, asked)) return false;
  setStartAt(start);
  return true;
}

const StartAt* startAt() { return chosenSet ? &chosen : nullptr; }

}  // namespace velmora
