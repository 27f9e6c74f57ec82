// What the title tests need around the game: a machine that counts retrace
// waits, presentations and pauses per stage (the stage told by the palette in
// the DAC), keys held on cue, and the three frame buffers with an "intro.tdx"
// in the working directory.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/lifecycle.h"
#include "assets/assets.h"
#include "platform/frame_buffers.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/palette.h"
#include "platform/process.h"
#include "support/recording_machine.h"  // holdKey
#include "support/run_program.h"
#include "title/intro_tiles.h"
#include "title/title_sequence.h"

namespace velmora::testing {

enum class Stage { fire, credits, title, story, other };
constexpr int stageCount = 5;

inline bool dacHolds(const std::uint8_t* palette, int entries) {
  return std::memcmp(dacEntries, palette, static_cast<std::size_t>(entries) * 3) == 0;
}

// The title screen drives entry 255 itself, so only entries 0..254 tell it.
inline Stage stageShown() {
  if (dacHolds(firePalette, 256)) return Stage::fire;
  if (dacHolds(creditsPalette, 256)) return Stage::credits;
  if (dacHolds(titlePalette, 255)) return Stage::title;
  if (dacHolds(storyPalette, 256)) return Stage::story;
  return Stage::other;
}

class TitleMachine final : public Machine {
 public:
  TitleMachine() { installMachine(this); }
  ~TitleMachine() override { installMachine(nullptr); }

  void setDisplayMode(DisplayMode) override {}
  void waitForRefresh() override {
    ++waits[index(stageShown())];
    if (onWait) onWait(*this);
  }
  void pause(std::uint32_t milliseconds) override { pauses.push_back(milliseconds); }
  void keyPolled() override {
    if (onPoll) onPoll(*this);
  }
  void framePresented() override {
    ++presents[index(stageShown())];
    if (onPresent) onPresent(*this);
  }
  void displayTouched() override {}
  std::int64_t calendarSeconds() override { return 1; }
  void* allocate(std::size_t bytes) override { return std::malloc(bytes); }
  void release(void* block) override { std::free(block); }
  void consoleWrite(const char* text, std::size_t length) override { console.append(text, length); }

  static int index(Stage stage) { return static_cast<int>(stage); }
  int waitsIn(Stage stage) const { return waits[index(stage)]; }
  int presentsIn(Stage stage) const { return presents[index(stage)]; }

  std::array<int, stageCount> waits{};
  std::array<int, stageCount> presents{};
  std::vector<std::uint32_t> pauses;
  std::string console;
  std::function<void(TitleMachine&)> onWait, onPoll, onPresent;
};

// Start-up's share of the title: the buffers, the keyboard, the fatal exit's
// shut-down, titleDone clear, and a working directory holding an "intro.tdx"
// whose tile t is all t + 1.
class TitleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    VSCREEN = static_cast<std::uint8_t*>(machine.allocate(vscreenBytes));
    VSCREEN2 = static_cast<std::uint8_t*>(machine.allocate(vscreen2Bytes));
    IntroScreen = static_cast<std::uint8_t*>(machine.allocate(introScreenBytes));
    std::memset(VSCREEN, 0, vscreenBytes);
    std::memset(VSCREEN2, 0, vscreen2Bytes);
    std::memset(IntroScreen, 0, introScreenBytes);
    setDrawTarget(VSCREEN);
    restoreKeyboard();
    installKeyboard();
    setShutDownHandler(shutDown);  // as start-up registers it, for a fatal exit
    titleDone = 0;
    std::string tiles;
    for (int tile = 0; tile < introTileCount; ++tile) tiles.append(256, static_cast<char>(tile + 1));
    folder.write("intro.tdx", tiles);
    home = std::filesystem::current_path();
    std::filesystem::current_path(folder.path());
  }
  void TearDown() override {
    std::filesystem::current_path(home);
    // A fatal exit has released them already.
    for (std::uint8_t** buffer : {&VSCREEN, &VSCREEN2, &IntroScreen}) {
      if (*buffer != nullptr) machine.release(*buffer);
      *buffer = nullptr;
    }
    setDrawTarget(nullptr);
    restoreKeyboard();
    titleDone = 0;
  }

  TitleMachine machine;
  TemporaryFolder folder;
  std::filesystem::path home;
};

}  // namespace velmora::testing
