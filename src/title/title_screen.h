// The title screen: the band of intro tiles behind the panel and the title
// lines, until Enter.
#pragma once

namespace velmora {

void runTitleScreen();

constexpr int titleLineCount = 12;
extern const char* const titleLines[titleLineCount];

}  // namespace velmora
