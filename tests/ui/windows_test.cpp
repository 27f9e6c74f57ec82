// Window frames, their animations and the restored background.
#include "ui/windows.h"

#include <gtest/gtest.h>

#include "support/screen_fixture.h"

namespace velmora {
namespace {

using Windows = testing::ScreenTest;

// Rows and columns of a presented frame that differ from the screen before.
struct Box {
  int top = 1000, bottom = -1, left = 1000, right = -1;
};
Box changedBox(const std::vector<std::uint8_t>& frame, const std::vector<std::uint8_t>& before) {
  Box box;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x)
      if (frame[y * 320 + x] != before[y * 320 + x]) {
        box.top = std::min(box.top, y);
        box.bottom = std::max(box.bottom, y);
        box.left = std::min(box.left, x);
        box.right = std::max(box.right, x);
      }
  return box;
}

TEST_F(Windows, TwentyPixelWindowOpensThroughTwoToSixCells) {
  const std::vector<std::uint8_t> before = screen;
  machine.keepFrames = true;
  saveWindowBackground(goldWindow);  // x 10, y 160, 96 x 20
  openWindow(goldWindow);
  ASSERT_EQ(machine.frames.size(), 5u);
  for (int k = 0; k < 5; ++k) {
    const Box box = changedBox(machine.frames[k], before);
    EXPECT_EQ(box.top, 160 - 2 * k) << "frame " << k;
    EXPECT_EQ(box.bottom, 160 + 2 * k + 7) << "frame " << k;
    EXPECT_EQ(box.bottom - box.top + 1, 4 * (k + 2));
    EXPECT_EQ(box.left, 10);
    EXPECT_EQ(box.right, 10 + 92 - 1);  // one cell narrower than the saved area
  }
}

TEST_F(Windows, TwoHundredTwentyPixelWindowIsFramed216Wide) {
  const std::vector<std::uint8_t> before = screen;
  machine.keepFrames = true;
  saveWindowBackground(descriptionWindow);  // centred, 220 x 20, at y 160
  openWindow(descriptionWindow);
  const Box box = changedBox(machine.frames.back(), before);
  EXPECT_EQ(box.left, 50);
  EXPECT_EQ(box.right, 50 + 215);
  EXPECT_EQ(box.top, 160 - 8);
  EXPECT_EQ(box.bottom, 160 + 15);
}

TEST_F(Windows, CloseAfterOpenRestoresTheScreenExactly) {
  const std::vector<std::uint8_t> before = screen;
  machine.keepFrames = true;
  saveWindowBackground(textBoxWindow);
  openWindow(textBoxWindow);
  EXPECT_EQ(machine.presents, 15);
  closeWindow(textBoxWindow);
  EXPECT_EQ(machine.presents, 15 + 16);
  EXPECT_EQ(screen, before);
  EXPECT_EQ(std::vector<std::uint8_t>(videoMemory, videoMemory + screenBytes),
            std::vector<std::uint8_t>(before.begin(), before.begin() + screenBytes));
  // The first closing frame is one cell higher than the opened window.
  const Box opened = changedBox(machine.frames[14], before);
  const Box closing = changedBox(machine.frames[15], before);
  EXPECT_EQ(closing.top, opened.top - 2);
  EXPECT_EQ(closing.bottom, opened.bottom + 2);
}

TEST_F(Windows, RedrawLeavesACleanInteriorAndTheFrameWithoutPresenting) {
  saveWindowBackground(itemListWindow);  // x 100, y 80, 120 x 120
  openWindow(itemListWindow);
  for (int y = 40; y < 120; ++y) screen[y * 320 + 150] = 3;  // something drawn inside
  const int presents = machine.presents;
  redrawWindow(itemListWindow);
  EXPECT_EQ(machine.presents, presents);
  // Interior: columns x + 4 .. x + 4 * cellsWide - 9, rows y - 2 * cellsHigh + 6 .. y + 2 * cellsHigh + 1.
  for (int y = 80 - 60 + 6; y <= 80 + 60 + 1; ++y)
    for (int x = 104; x <= 100 + 120 - 9; ++x) ASSERT_EQ(at(x, y), 136) << x << "," << y;
  EXPECT_EQ(at(100, 80), 143);  // the outer ring of the left edge
  EXPECT_EQ(at(101, 80), 255);  // its white line
}

TEST_F(Windows, OverlappingWindowsComeBackWhenClosedInReverseOrder) {
  const std::vector<std::uint8_t> before = screen;
  saveWindowBackground(itemListWindow);
  openWindow(itemListWindow);
  saveWindowBackground(descriptionWindow);
  openWindow(descriptionWindow);
  closeWindow(descriptionWindow);
  closeWindow(itemListWindow);
  EXPECT_EQ(screen, before);
}

}  // namespace
}  // namespace velmora
