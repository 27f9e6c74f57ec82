// The VGA DAC: 256 entries of 6-bit red, green and blue. Palettes load whole
// or in their first 120 entries (the map tiles' share); the fades darken
// whatever the DAC holds, one step per retrace.
#pragma once

#include <cstdint>

#include "platform/dac_to_rgb.h"  // the machines colour the frame with it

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

}  // namespace velmora
