// Pictures of map files for reviewing them, drawn by the game's own map
// drawing: the ground as the game shows it at rest, optionally with the upper
// layer, the townspeople where they stand, and the exits outlined.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "world/map_file_view.h"

namespace velmora::maprender {

struct RenderRequest {
  int column = 0, row = 0;                   // top-left cell of the region
  int columns = mapColumns, rows = mapRows;  // its size in cells
  bool upper = false;
  bool townspeople = false;
  bool exits = false;
};

struct Picture {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgb;  // 3 bytes a pixel, row by row
};

// The region must lie inside the grid and the map's palette selector in 1..3;
// otherwise false with the fault in error.
bool renderMap(const MapFileView& map, const RenderRequest& request, Picture& picture, std::string& error);

}  // namespace velmora::maprender
