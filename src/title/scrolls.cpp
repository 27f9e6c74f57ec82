// The two scrolled pages: lettered whole into IntroScreen before they move,
// so each letter's texture patch stays fixed while the page scrolls, then
// shown a window of 200 rows at a time, straight to videoMemory.
#include "title/scrolls.h"

#include <algorithm>

#include "assets/assets.h"
#include "platform/frame_buffers.h"
#include "platform/keyboard.h"
#include "platform/palette.h"
#include "title/lettering.h"

namespace velmora {

// Rows of a single blank draw nothing but keep their slot.
const char* const creditLines[creditLineCount] = {
    " ",
    "Presents",
    " ",
    " ",
    "A Game no longer for the",
    "Quib World Wide Competition",
    "held in Japan",
    " ",
    " ",
    " ",
    "Coding By",
    " ",
    "Brindlecott",
    "Quillabet (NONE YET :) )",
    " ",
    " ",
    " ",
    "Music By",
    "Tessarine",
    " ",
    " ",
    " ",
    "Velmora",
    "Copyright (C) 1997 Corvantis",
    "Written by Brindlecott",
    " ",
    " ",
    "CoRvAnTiS RuLeZ 97!",
};

const char* const storyLines[storyLineCount] = {
    "Velmora", " ", "This is where a really", "good story will go!", "and thus is the story of", "Velmora",
};

namespace {

constexpr std::size_t pageBytes = 416000;  // rows 0..1299 of IntroScreen
constexpr int pictureTop = 200;
constexpr int creditsTop = 280, storyTop = 220, linePitch = 25;
constexpr int scrollSteps = 1000;
constexpr int creditsHoldStep = 150;
constexpr std::uint32_t creditsHoldMs = 4000;
constexpr int lastWindowRow = introScreenHeight - screenHeight;

void clearPage() {
  waitRetrace();
  fill(videoMemory, 0, screenBytes);
  fill(IntroScreen, 0, pageBytes);
  setDrawTarget(IntroScreen);
}

void drawImageOpaque(ImageRecord image, int x, int y) {
  const int width = imageWidth(image), height = imageHeight(image);
  const std::uint8_t* pixels = imagePixels(image);
  for (int row = 0; row < height; ++row)
    for (int column = 0; column < width; ++column)
      if (std::uint8_t* pixel = targetPixel320(x + column, y + row)) *pixel = pixels[row * width + column];
}

void letterPage(ImageRecord texture, const char* const* lines, int count, int top) {
  letteringTexture = texture;
  for (int i = 0; i < count; ++i) drawTexturedLine(top + linePitch * i, lines[i]);
}

}  // namespace

void showIntroWindow(int row) {
  row = std::clamp(row, 0, lastWindowRow);
  copyToVideoMemory(0, IntroScreen + row * introScreenWidth, screenBytes);
}

void prepareCredits() {
  clearPage();
  drawImageOpaque(creditsPicture, (introScreenWidth - imageWidth(creditsPicture)) / 2, pictureTop);
  letterPage(creditsTexture, creditLines, creditLineCount, creditsTop);
}

void scrollCredits() {
  loadPalette256(creditsPalette);
  for (int step = 0; step < scrollSteps; ++step) {
    waitRetrace();
    waitRetrace();
    showIntroWindow(step);
    // The hold comes before Space is looked at: Space held here still costs it.
    if (step == creditsHoldStep) delayMs(creditsHoldMs);
    if (keyDown(key::space)) break;
  }
  fill(videoMemory, 0, screenBytes);
}

void prepareStory() {
  clearPage();
  letterPage(storyTexture, storyLines, storyLineCount, storyTop);
}

void scrollStory() {
  loadPalette256(storyPalette);
  for (int step = 0; step < scrollSteps; ++step) {
    waitRetrace();
    showIntroWindow(step);
    if (keyDown(key::space)) break;
  }
  fill(videoMemory, 0, screenBytes);
  loadPalette256(startupPalette);
}

}  // namespace velmora
