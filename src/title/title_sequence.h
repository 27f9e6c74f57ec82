// The title sequence: fire, credits scroll, title screen and story scroll,
// cycling until Enter has been pressed on a title screen.
#pragma once

#include <cstddef>
#include <cstdint>

namespace velmora {

// Set only by the title screen, once Enter has been registered; never cleared.
extern std::uint8_t titleDone;

void runTitleSequence();

// The title screen's band tiles: "intro.tdx" into tiles 0..229 of tileGraphics.
constexpr int introTileCount = 230;
void loadIntroTiles();

void runTitleScreen();
void prepareCredits();
void scrollCredits();
void prepareStory();
void scrollStory();

// IntroScreen rows i..i + 199 straight to videoMemory, with no retrace wait.
void showIntroWindow(int row);

constexpr int titleLineCount = 12;
constexpr int creditLineCount = 28;
constexpr int storyLineCount = 6;
extern const char* const titleLines[titleLineCount];
extern const char* const creditLines[creditLineCount];
extern const char* const storyLines[storyLineCount];

}  // namespace velmora
