// Framed windows over the screen: a 4 x 4 tile frame, opened with a short
// animation growing from the middle, closed the reverse way with the screen
// under it restored from a saved copy. The fixed windows exist from start-up.
#pragma once

#include <cstdint>

namespace velmora {

struct Window {
  std::int16_t x;       // left edge; for a centred window (320 - width) / 2
  std::int16_t y;       // anchor: the saved area starts at y - height / 2
  std::uint8_t width;   // of the saved area, a multiple of 4
  std::uint8_t height;  // nominal, a multiple of 4
  std::uint8_t centred;
  std::uint8_t* background;  // (height + 8) x width bytes
};

// Fills the record and allocates its background buffer; false when there is
// no memory for it.
bool initWindow(Window& window, int x, int y, int width, int height, bool centred);

void saveWindowBackground(const Window& window);
void restoreWindowBackground(const Window& window);
void drawFrameTile(int tile, int x, int y);
void openWindow(const Window& window);
void redrawWindow(const Window& window);
void closeWindow(const Window& window);

// The fixed windows, created by createFixedWindows in this order.
extern Window textBoxWindow, menuWordsWindow, goldWindow, heroLineWindow1, heroLineWindow2, statusWindow,
    descriptionWindow, itemListWindow, equipmentWindow, itemStatsWindow, candidateListWindow, shopMenuWindow,
    shopPromptWindow, priceWindow, confirmQuestionWindow, itemNameWindow, confirmChoiceWindow;

// Creates all 17; false when a background buffer can't be allocated.
bool createFixedWindows();

// Gives their buffers back to the machine and empties the records; only for
// starting the game over in one process.
void releaseFixedWindows();

}  // namespace velmora
