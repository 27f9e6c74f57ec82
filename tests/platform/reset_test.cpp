// The platform's reset: everything a run changed is as the program starts,
// so that a harness can run the program again in the same process.
#include "platform/reset.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "platform/frame_buffers.h"
#include "platform/keyboard.h"
#include "platform/palette.h"
#include "platform/process.h"
#include "platform/random.h"
#include "support/recording_machine.h"

namespace velmora {
namespace {

bool handlerRan = false;
void noteHandler() { handlerRan = true; }

TEST(ResetPlatform, LeavesEveryPlatformStateAsTheProgramStarts) {
  testing::RecordingMachine machine;
  seedRandom(1);
  const int firstRandom = nextRandom();
  installKeyboard();
  keyboardInterrupt(0xE0);  // a prefix waiting for its byte
  KeyTable[57] = 1;
  animFrame = 3;
  animSubTick = 5;
  std::memset(videoMemory, 7, sizeof videoMemory);
  std::memset(dacEntries, 9, sizeof dacEntries);
  std::memset(fadeBuffer, 9, sizeof fadeBuffer);
  seedRandom(12345);
  setCloseHandler(noteHandler);
  setShutDownHandler(noteHandler);

  resetPlatform();

  EXPECT_FALSE(keyboardInstalled());
  EXPECT_TRUE(
      std::all_of(std::begin(KeyTable), std::end(KeyTable), [](const auto& key) { return key == 0; }));
  EXPECT_EQ(extendedPrefix, 0);
  EXPECT_EQ(animFrame, 0);
  EXPECT_EQ(animSubTick, 0);
  EXPECT_TRUE(
      std::all_of(std::begin(videoMemory), std::end(videoMemory), [](auto pixel) { return pixel == 0; }));
  EXPECT_TRUE(
      std::all_of(std::begin(dacEntries), std::end(dacEntries), [](auto value) { return value == 0; }));
  EXPECT_TRUE(
      std::all_of(std::begin(fadeBuffer), std::end(fadeBuffer), [](auto value) { return value == 0; }));
  EXPECT_EQ(nextRandom(), firstRandom);
  // Neither handler is left to run: the next start-up registers its own.
  closeRequested();
  EXPECT_THROW(fatalExit("Files are missing!!\n"), ProcessEnded);
  EXPECT_FALSE(handlerRan);
  EXPECT_EQ(machine.console, "Files are missing!!\n");
}

}  // namespace
}  // namespace velmora
