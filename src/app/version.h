// The program's name, version and the lines of the closing banner.
#pragma once

namespace velmora {

inline constexpr const char* versionString = "0.40a";
inline constexpr const char* copyrightLine = "Copyright (C) 1997 Corvantis. All rights reserved.\n";
inline constexpr const char* contactAddress = "velmora@example.org";
inline constexpr const char* homepageAddress = "http://www.example.org/velmora/";

}  // namespace velmora
