// The title screen: the band of intro tiles scrolling behind the panel's
// transparent lettering, and twelve lines pulsing in and out in colour 255.
// Enter takes effect only once the current line has faded out.
#include "title/title_screen.h"

#include <cstring>

#include "assets/assets.h"
#include "platform/frame_buffers.h"
#include "platform/keyboard.h"
#include "platform/palette.h"
#include "title/intro_tiles.h"
#include "title/lettering.h"
#include "title/run_length_image.h"
#include "title/title_sequence.h"
#include "world/map.h"

namespace velmora {

const char* const titleLines[titleLineCount] = {
    "Velmora",
    "Copyright (C) 1997 Corvantis",
    "Alpha Version .40a",
    "Coding By",
    "Brindlecott",
    "Quillabet",
    "Story By",
    "Brindlecott",
    "Music By",
    "Tessarine",
    " :) ",
    "Press Enter Now!",
};

namespace {

// The band is built in VSCREEN2 taken as rows of 320 pixels.
constexpr int bandWidth = 320;
constexpr int bandTop = 100;
constexpr int bandTileColumns = 20;
constexpr int bandWindowTop = 40, bandWindowLeft = 32, bandWindowWidth = 252, bandWindowRows = 48;
constexpr int bandPeriod = 32;
constexpr int panelLeft = 32, panelStartRow = 33, panelRestRow = 32;
constexpr int titleLineRow = 110;
constexpr int lastTitleLine = titleLineCount - 1;
constexpr std::uint8_t pulsingColour = 255;
constexpr int brightest = 63;

void copyTileOpaque(int tile, int x, int y) {
  const std::uint8_t* source = tileGraphics + tile * tileBytes;
  for (int row = 0; row < tileSize; ++row)
    std::memcpy(VSCREEN2 + (y + row) * bandWidth + x, source + row * tileSize, tileSize);
}

// Even tile columns hold tiles 0, 2, 4 from the top, odd ones 1, 3, 5: the
// band repeats every 32 pixels.
void buildBand() {
  loadIntroTiles();
  for (int column = 0; column < bandTileColumns; ++column)
    for (int tileRow = 0; tileRow < 3; ++tileRow)
      copyTileOpaque(tileRow * 2 + column % 2, column * tileSize, bandTop + tileRow * tileSize);
}

void copyBandWindow(int offset) {
  for (int i = 0; i < bandWindowRows; ++i)
    std::memcpy(VSCREEN + (bandWindowTop + i) * vscreenWidth + bandWindowLeft,
                VSCREEN2 + (bandTop + i) * bandWidth + offset, bandWindowWidth);
}

}  // namespace

void runTitleScreen() {
  buildBand();
  loadPalette256(titlePalette);
  setDacEntry(pulsingColour, 0, 0, 0);
  setDrawTarget(VSCREEN);
  drawSolidLine(titleLineRow, titleLines[0]);

  int bandOffset = 0;
  int panelRow = panelStartRow, panelSpeed = 1;
  int line = 0;
  int grey = 1, greyStep = 1;  // line 0 starts one step up: 125 frames, later lines 126
  bool enterRegistered = false;
  while (titleDone == 0) {
    copyBandWindow(bandOffset);
    drawRunLengthImage(titlePanel, titlePanelSize, titlePanelWidth, titlePanelRows, panelLeft, panelRow);
    panelRow -= panelSpeed;
    if (panelRow == panelRestRow) panelSpeed = 0;
    if (keyDown(key::enter)) enterRegistered = true;
    presentFrame();
    grey += greyStep;
    if (grey == brightest) greyStep = -1;
    if (grey == 0) {
      greyStep = 1;
      ++line;
      fill(VSCREEN, 0, screenBytes);
      if (enterRegistered) titleDone = 1;
      if (line > lastTitleLine) break;
      drawSolidLine(titleLineRow, titleLines[line]);
    }
    const auto level = static_cast<std::uint8_t>(grey);
    setDacEntry(pulsingColour, level, level, level);
    if (++bandOffset == bandPeriod) bandOffset = 0;
  }
  fadeToBlack();
  fill(videoMemory, 0, screenBytes);
}

}  // namespace velmora
