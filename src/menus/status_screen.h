// The status screen: a hero's values on a centred page, one hero at a time,
// chosen beside the main menu's summary lines. Nothing on it can change.
#pragma once

namespace velmora {

// The main menu's STATUS entry; returns with selection 1.
void statusMenu();

// The hero's nine lines, centred on the screen from row y. Presents.
void drawStatusPage(int hero, int y);

}  // namespace velmora
