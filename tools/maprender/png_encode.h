// A picture as the bytes of a PNG file, encoded in memory so that the file is
// written in one piece by the shared output file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "map_render.h"

namespace velmora::maprender {

// false with libpng's reason in error.
bool encodePng(const Picture& picture, std::vector<std::uint8_t>& png, std::string& error);

}  // namespace velmora::maprender
