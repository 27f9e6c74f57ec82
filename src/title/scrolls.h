// The credits and story pages, lettered into IntroScreen and scrolled through
// the display.
#pragma once

namespace velmora {

void prepareCredits();
void scrollCredits();
void prepareStory();
void scrollStory();

// IntroScreen rows i..i + 199 straight to videoMemory, with no retrace wait.
void showIntroWindow(int row);

constexpr int creditLineCount = 28;
constexpr int storyLineCount = 6;
extern const char* const creditLines[creditLineCount];
extern const char* const storyLines[storyLineCount];

}  // namespace velmora
