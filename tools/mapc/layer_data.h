// The cells of a Tiled tile layer: its <data> element in any encoding Tiled
// writes for a finite map (CSV, XML tiles, base64 raw, zlib or gzip), decoded to
// one gid per cell, row by row as Tiled stores them.
#pragma once

#include <cstdint>
#include <pugixml.hpp>
#include <string>
#include <vector>

namespace velmora::mapc {

// Tiled keeps flips and rotations in the top four bits; the game has neither.
constexpr std::uint32_t gidFlagBits = 0xF0000000u;

// Refuses data that is malformed or does not hold exactly width x height
// gids, naming the cell or the row at fault. place names the layer in
// messages, e.g. "layer 'ground'".
std::vector<std::uint32_t> readLayerData(pugi::xml_node data, int width, int height, const std::string& file,
                                         const std::string& place);

}  // namespace velmora::mapc
