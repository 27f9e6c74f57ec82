// Starting the game at any map, for modders trying a change: the title
// sequence and the opening boxes are skipped, and the hero stands on the map as
// an exit into it would put him there.
#pragma once

#include <string>

#include "world/map_file_layout.h"

namespace velmora {

struct StartAt {
  char map[exitNameBytes] = {};  // a map file name, as exits name them
  int column = 0, row = 0;       // the hero's cell
};

// Who asked for the start, as its refusals name them: "--map" and "--at" on
// the command line; a recording's start line names both, "FILE: line 3: start".
struct StartAsked {
  std::string map = "--map", cell = "--at";
};

// "COLUMN,ROW" as whole numbers; false on anything else.
bool parseCell(const std::string& text, int& column, int& row);

// Checks the map and the cell against the data folder (the current folder)
// and fills start. Without a cell: the game's own start on its first map,
// else the first exit destination leading into the map, in the order the
// game's maps reach one another from the first. On refusal, one line in fault,
// worded for whoever asked.
bool resolveStartAt(const std::string& map, const std::string* cell, StartAt& start, std::string& fault,
                    const StartAsked& asked = {});

// The run starts there instead of at the title; set before the program runs.
void setStartAt(const StartAt& start);
// resolveStartAt, then setStartAt: the options' way in.
bool startRunAt(const std::string& map, const std::string* cell, std::string& fault,
                const StartAsked& asked = {});
const StartAt* startAt();

}  // namespace velmora
