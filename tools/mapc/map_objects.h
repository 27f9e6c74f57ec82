// The `objects` group of a map: townspeople, exits and items, placed into the
// map's layers, records and exit tables.
#pragma once

#include <pugixml.hpp>

#include "map_compiler.h"

namespace velmora::mapc {

// width and height are the map's size in cells; objects outside it are refused.
void placeObjects(pugi::xml_node group, int width, int height, const ItemNames& items, MapBuild& build);

}  // namespace velmora::mapc
