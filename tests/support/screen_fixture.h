// A test with the game's screens in place: VSCREEN filled with a pattern,
// the fixed windows created, keys released, a recording machine installed.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/frame_buffers.h"
#include "platform/keyboard.h"
#include "support/recording_machine.h"
#include "ui/windows.h"

namespace velmora::testing {

// The fixed windows live for the whole process, as they do in the game: made
// once, whichever fixture asks first.
inline bool ensureFixedWindows() {
  static const bool made = createFixedWindows();
  return made;
}

class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(ensureFixedWindows());
    screen.assign(vscreenBytes, 0);
    for (std::size_t i = 0; i < screen.size(); ++i)
      screen[i] = static_cast<std::uint8_t>(1 + (i * 7 + i / 320) % 97);
    VSCREEN = screen.data();
    setDrawTarget(VSCREEN);
    std::memcpy(videoMemory, VSCREEN, screenBytes);
    restoreKeyboard();
    installKeyboard();
  }
  void TearDown() override {
    VSCREEN = nullptr;
    setDrawTarget(nullptr);
    restoreKeyboard();
  }

  std::uint8_t at(int x, int y) const { return screen[y * 320 + x]; }

  RecordingMachine machine;
  std::vector<std::uint8_t> screen;
};

}  // namespace velmora::testing
