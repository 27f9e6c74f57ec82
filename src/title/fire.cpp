// The fire effect: seeding, the burning and dying rules, double-size drawing
// and the logo glow. Both rules update the buffer in place, so a cell sees
// this pass's values to its left and above it.
#include "title/fire.h"

#include <cstring>

#include "assets/assets.h"
#include "platform/frame_buffers.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/palette.h"
#include "platform/random.h"

namespace velmora {

std::uint8_t fireBuffer[fireBufferBytes];
std::uint8_t logoIntensity = 0;

namespace {

constexpr int firstFireColumn = 1, lastFireColumn = 160;
constexpr int lastUpdatedRow = 97;
constexpr int lastDrawnRow = 92;
constexpr int fireTopOnScreen = 10;
constexpr int dyingPasses = 70;
constexpr std::uint8_t fullLogo = 100;

// The logo's first 16 passes stay dark; after that it climbs to full and
// falls back, and the burning phase ends when it is dark again.
bool stepLogo(int pass, int& step) {
  if (pass <= 15) {
    logoIntensity = 0;
    return true;
  }
  if (logoIntensity == 0 && pass > 16) return false;
  if (logoIntensity == fullLogo) step = -1;
  logoIntensity = static_cast<std::uint8_t>(logoIntensity + step);
  return true;
}

void burn() {
  int step = 1;
  for (int pass = 0;; ++pass) {
    if (keyDown(key::space)) return;
    if (!stepLogo(pass, step)) return;
    burnPass();
  }
}

void dieDown() {
  clearFireSeeds();
  for (int pass = 0; pass < dyingPasses; ++pass) {
    clearFireSeeds();
    decayFire();
    decayFire();
    drawFire();
    presentFrame();
  }
}

}  // namespace

void runFireEffect() {
  seedRandom(static_cast<std::uint32_t>(machine().calendarSeconds()));
  std::memset(fireBuffer, 0, sizeof fireBuffer);
  fill(VSCREEN, 0, screenBytes);
  loadPalette256(firePalette);
  seedFire();
  drawFire();
  presentFrame();
  burn();
  dieDown();
  fill(VSCREEN, 0, screenBytes);
  loadPalette256(startupPalette);
}

void burnPass() {
  seedFire();
  riseFire();
  riseFire();
  drawFire();
  glowLogo();
  presentFrame();
}

void seedFire() {
  const int stride = nextRandom() % 4 + 1;
  // Columns between the visited ones keep the seed they had.
  for (int column = 0; column < fireColumns; column += stride)
    fireCell(column, fireSeedRow) = (nextRandom() & 1) ? 255 : 0;
}

void clearFireSeeds() {
  for (int column = 0; column < fireColumns; ++column)
    for (int row = fireSeedRow; row <= fireSeedRow + 2; ++row) fireCell(column, row) = 0;
}

void riseFire() {
  for (int row = 0; row <= lastUpdatedRow; ++row)
    for (int column = firstFireColumn; column <= lastFireColumn; ++column) {
      const int sum = fireCell(column - 1, row + 1) + fireCell(column, row + 1) +
                      fireCell(column + 1, row + 1) + fireCell(column, row + 2);
      const int average = sum / 4;
      // Over a cold patch the cell keeps its heat: an ember can hang there.
      if (average != 0) fireCell(column, row) = static_cast<std::uint8_t>(average - 1);
    }
}

void decayFire() {
  for (int row = 0; row <= lastUpdatedRow; ++row)
    for (int column = firstFireColumn; column <= lastFireColumn; ++column) {
      const int above = row > 0 ? fireCell(column, row - 1) : 0;
      const int sum = fireCell(column - 1, row + 1) + fireCell(column, row + 1) +
                      fireCell(column + 1, row + 1) + fireCell(column, row + 2) + fireCell(column - 1, row) +
                      fireCell(column + 1, row) + fireCell(column, row) + above;
      const int average = sum / 8;
      fireCell(column, row) = static_cast<std::uint8_t>(average != 0 ? average - 1 : 0);
    }
}

void drawFire() {
  for (int row = 0; row <= lastDrawnRow; ++row)
    for (int column = firstFireColumn; column <= lastFireColumn; ++column) {
      const std::uint8_t heat = fireCell(column, row);
      std::uint8_t* block = VSCREEN + (2 * row + fireTopOnScreen) * screenWidth + 2 * (column - 1);
      block[0] = block[1] = heat;
      block[screenWidth] = block[screenWidth + 1] = heat;
    }
}

void glowLogo() {
  const int width = imageWidth(teamLogoMask), height = imageHeight(teamLogoMask);
  const int left = (screenWidth - width) / 2, top = (screenHeight - height) / 2;
  const std::uint8_t* mask = imagePixels(teamLogoMask);
  for (int i = 0; i < height; ++i)
    for (int j = 0; j < width; ++j) {
      if (mask[i * width + j] == 0) continue;
      const int x = left + j, y = top + i;
      if (x < 0 || x >= screenWidth || y < 0 || y >= screenHeight) continue;
      // Heat near the top of the palette wraps past 255 into dark red.
      std::uint8_t& pixel = VSCREEN[y * screenWidth + x];
      pixel = static_cast<std::uint8_t>(pixel + logoIntensity);
    }
}

}  // namespace velmora
