// The program's name, version and the lines of the closing banner.
#pragma once

namespace velmora {

inline constexpr const char* versionString = "0.40a";
inline constexpr const char* copyrightLine = "Copyright (C) 1997 Corvantis. All rights reserved.\n";
inline constexpr const char* contactAddress = "velmora@corvantis.com";
inline constexpr const char* homepageAddress = "http://www.corvantis.com/velmora/";

}  // namespace velmora
