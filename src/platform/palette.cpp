#include "platform/palette.h"

#include "platform/frame_buffers.h"
#include "platform/machine.h"

namespace velmora {

std::uint8_t dacEntries[768];
std::uint8_t fadeBuffer[768];

void setDacEntry(std::uint8_t index, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  // The DAC keeps six bits of each component, as the card does.
  std::uint8_t* entry = dacEntries + index * 3;
  entry[0] = red & 63;
  entry[1] = green & 63;
  entry[2] = blue & 63;
  machine().displayTouched();
}

DacColour getDacEntry(std::uint8_t index) {
  const std::uint8_t* entry = dacEntries + index * 3;
  return {entry[0], entry[1], entry[2]};
}

static void loadEntries(const std::uint8_t* table, int count) {
  for (int i = 0; i < count; ++i)
    setDacEntry(static_cast<std::uint8_t>(i), table[i * 3], table[i * 3 + 1], table[i * 3 + 2]);
}

void loadPalette256(const std::uint8_t* table) { loadEntries(table, 256); }

void loadPalette120(const std::uint8_t* table) { loadEntries(table, 120); }

static std::uint8_t darker(std::uint8_t component) { return component == 0 ? 0 : component - 1; }

// Each step starts from what the DAC holds, not from a stored copy, so a fade
// works from any palette and 64 steps always end black.
static void fadeSteps(bool pauseEachStep) {
  for (int step = 0; step < 64; ++step) {
    waitRetrace();
    for (int i = 0; i < 256; ++i) {
      const DacColour colour = getDacEntry(static_cast<std::uint8_t>(i));
      fadeBuffer[i * 3] = darker(colour.red);
      fadeBuffer[i * 3 + 1] = darker(colour.green);
      fadeBuffer[i * 3 + 2] = darker(colour.blue);
    }
    loadPalette256(fadeBuffer);
    if (pauseEachStep) delayMs(1);
  }
}

void fadeToBlack() { fadeSteps(true); }

void fadeToBlackFast() { fadeSteps(false); }

}  // namespace velmora
