// The VGA DAC: 256 entries of 6-bit red, green and blue. Palettes load whole
// or in their first 120 entries (the map tiles' share); the fades darken
// whatever the DAC holds, one step per retrace.
#pragma once

#include <cstdint>

namespace velmora {

struct DacColour {
  std::uint8_t red, green, blue;
};

// What the DAC holds right now, 3 bytes an entry; the machines read it to
// colour the frame.
extern std::uint8_t dacEntries[768];

// The colours of the current fade step.
extern std::uint8_t fadeBuffer[768];

void setDacEntry(std::uint8_t index, std::uint8_t red, std::uint8_t green, std::uint8_t blue);
DacColour getDacEntry(std::uint8_t index);

void loadPalette256(const std::uint8_t* table);
void loadPalette120(const std::uint8_t* table);

void fadeToBlack();
void fadeToBlackFast();

// 6-bit DAC component to the 8 bits a modern display takes.
constexpr std::uint8_t dacTo8Bit(std::uint8_t component) {
  return static_cast<std::uint8_t>((component << 2) | (component >> 4));
}

}  // namespace velmora
