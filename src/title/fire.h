// The fire that opens every title cycle: a heat buffer at half the screen's
// resolution, fed from a seed row below the visible area, drawn at double size
// into VSCREEN, with the makers' logo glowing up out of the flames.
#pragma once

#include <cstddef>
#include <cstdint>

namespace velmora {

constexpr int fireColumns = 162;
constexpr int fireRows = 102;
constexpr int fireSeedRow = 98;
constexpr std::size_t fireBufferBytes = fireColumns * fireRows;  // 16,524

// Stored column by column: cell (c, r) is byte c * 102 + r. Each heat is also
// the palette index it is drawn with.
extern std::uint8_t fireBuffer[fireBufferBytes];
extern std::uint8_t logoIntensity;  // 0..100

inline std::uint8_t& fireCell(int column, int row) {
  return fireBuffer[static_cast<std::size_t>(column) * fireRows + static_cast<std::size_t>(row)];
}

void runFireEffect();
// One pass of the burning phase: seed, rise twice, draw, glow the logo, present.
void burnPass();

void seedFire();
void clearFireSeeds();
void riseFire();
void decayFire();
void drawFire();
void glowLogo();

}  // namespace velmora
