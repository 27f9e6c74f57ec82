// The menus' lists back to how the program starts: empty.
#pragma once

namespace velmora {

void resetMenus();

}  // namespace velmora
