#include "world/map_drawing.h"

#include <cstring>

#include "platform/frame_buffers.h"
#include "world/map.h"
#include "world/townspeople.h"
#include "world/view.h"

namespace velmora {

namespace {

constexpr std::uint8_t firstAnimatedTile = 188;

std::uint8_t* compositionRow(int x, int y) { return drawTarget + y * vscreen2Width + x; }

// A composition cell that the grid does not cover is drawn black.
void blankTile(int x, int y) {
  for (int row = 0; row < tileSize; ++row) std::memset(compositionRow(x, y + row), 0, tileSize);
}

void drawGroundTiles() {
  setDrawTarget(VSCREEN2);
  for (int j = 0; j < compositionRows; ++j)
    for (int i = 0; i < compositionColumns; ++i) {
      const int column = viewX + i, row = viewY + j;
      if (!insideGrid(column, row)) {
        blankTile(tileSize * i, tileSize * j);
        continue;
      }
      std::uint8_t tile = groundAt(column, row);
      // Animated ground shows its four consecutive images in turn; attributes
      // stay with the stored number.
      if (tile >= firstAnimatedTile) tile = static_cast<std::uint8_t>(tile + animFrame);
      blitTile(tileSize * i, tileSize * j, tile);
    }
}

}  // namespace

void blitTile(int x, int y, std::uint8_t tile) {
  const std::uint8_t* image = tileGraphics + tile * tileBytes;
  for (int row = 0; row < tileSize; ++row)
    std::memcpy(compositionRow(x, y + row), image + row * tileSize, tileSize);
}

void blitTileMasked(int x, int y, std::uint8_t tile) {
  const std::uint8_t* image = tileGraphics + tile * tileBytes;
  // A row is drawn whole, zeros included, or not at all, by its first pixel.
  for (int row = 0; row < tileSize; ++row)
    if (image[row * tileSize] != 0) std::memcpy(compositionRow(x, y + row), image + row * tileSize, tileSize);
}

void drawGround() {
  drawGroundTiles();
  advanceTownspeople();
  drawTownspeople();
}

void drawGroundStill() {
  drawGroundTiles();
  drawTownspeople();
}

void drawUpperLayer() {
  setDrawTarget(VSCREEN2);
  for (int j = 0; j < compositionRows; ++j)
    for (int i = 0; i < compositionColumns; ++i) {
      const std::uint8_t tile = upperAt(viewX + i, viewY + j);
      if (tile != 0) blitTileMasked(tileSize * i, tileSize * j, tile);
    }
}

void copyView(int dx, int dy) {
  for (int y = 4; y <= 195; ++y) {
    std::uint8_t* to = VSCREEN + y * vscreenWidth;
    const std::uint8_t* from = VSCREEN2 + (y + 12 + dy) * vscreen2Width + 16 + dx;
    // In pieces the compiler copies with plain vector moves: a whole row of
    // known length becomes a string move, which costs more to start than
    // the row takes to copy.
    for (int x = 0; x < screenWidth; x += 64) std::memcpy(to + x, from + x, 64);
  }
}

void drawMapFrame(bool animate, int dx, int dy) {
  drawGround();
  if (animate) {
    animateHero();
  } else {
    setDrawTarget(VSCREEN2);
    drawHero();
  }
  drawUpperLayer();
  copyView(dx, dy);
  presentMapView();
}

}  // namespace velmora
