// The retrace wait's animation clock and the presentation copies.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/frame_buffers.h"
#include "support/recording_machine.h"

namespace velmora {
namespace {

// Checks the retrace wait and the presentation copies against a recording machine that counts
// refresh waits and presents. The animation counters, the draw pointers and the video memory are
// globals shared between tests, so each test or its fixture sets the ones it depends on first.
TEST(WaitRetrace, AnimationFrameAdvancesOnceEveryEightWaits) {
  testing::RecordingMachine machine;
  animSubTick = 0;
  animFrame = 0;
  std::vector<int> frames;
  for (int call = 0; call < 32; ++call) {
    waitRetrace();
    frames.push_back(animFrame);
  }
  // Calls 1..8 show frame 1, 9..16 frame 2, 17..24 frame 3, 25..32 frame 0.
  for (int call = 0; call < 32; ++call) EXPECT_EQ(frames[call], (call / 8 + 1) % 4) << "call " << call + 1;
  EXPECT_EQ(animSubTick, 0);
  EXPECT_EQ(machine.refreshWaits, 32);
}

class Presentation : public ::testing::Test {
 protected:
  void SetUp() override {
    screen.assign(vscreenBytes, 0);
    VSCREEN = screen.data();
    drawTarget = VSCREEN;
    // Values run from 1 to 251, so a copied pixel never looks like cleared video memory. Since 320
    // % 251 is 69, neighbouring rows differ too: byte 0 holds 1 and byte 320 holds 70, which
    // exposes a copy shifted by a row.
    for (std::size_t i = 0; i < vscreenBytes; ++i) screen[i] = static_cast<std::uint8_t>(1 + i % 251);
    std::memset(videoMemory, 0, screenBytes);
  }
  // Both pointers lead into screen, which is freed with the fixture.
  void TearDown() override {
    VSCREEN = nullptr;
    drawTarget = nullptr;
  }
  testing::RecordingMachine machine;
  std::vector<std::uint8_t> screen;
};

TEST_F(Presentation, MapViewLeavesTheTopAndBottomFourRows) {
  presentMapView();
  for (int y = 0; y < screenHeight; ++y) {
    const bool shown = y >= 4 && y < 196;
    for (int x = 0; x < screenWidth; ++x) {
      const std::size_t at = y * screenWidth + x;
      ASSERT_EQ(videoMemory[at], shown ? screen[at] : 0) << "x " << x << " y " << y;
    }
  }
  EXPECT_EQ(machine.refreshWaits, 1);
}

TEST_F(Presentation, FrameShowsRows0To199OfVscreenAfterOneRetrace) {
  presentFrame();
  EXPECT_EQ(std::memcmp(videoMemory, screen.data(), screenBytes), 0);
  EXPECT_EQ(machine.refreshWaits, 1);
  EXPECT_EQ(machine.presents, 1);
}

TEST_F(Presentation, TargetShowsTheDrawTarget) {
  std::vector<std::uint8_t> other(vscreen2Bytes, 7);
  drawTarget = other.data();
  presentTarget();
  for (std::size_t i = 0; i < screenBytes; ++i) ASSERT_EQ(videoMemory[i], 7);
}

}  // namespace
}  // namespace velmora
