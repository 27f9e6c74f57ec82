// A machine for unit tests: records what the game asked of it and keeps a
// copy of the DAC at every retrace wait, with no clock of its own.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/machine.h"

namespace velmora::testing {

class RecordingMachine final : public Machine {
 public:
  RecordingMachine();
  ~RecordingMachine() override;

  void setDisplayMode(DisplayMode mode) override { this->mode = mode; }
  void waitForRefresh() override;
  void pause(std::uint32_t milliseconds) override { pauses.push_back(milliseconds); }
  void keyPolled() override;
  void framePresented() override;
  void displayTouched() override {}
  std::int64_t calendarSeconds() override { return 1; }
  void* allocate(std::size_t bytes) override;
  void release(void* block) override;
  void consoleWrite(const char* text, std::size_t length) override { console.append(text, length); }

  DisplayMode mode = DisplayMode::text;
  int refreshWaits = 0;
  int presents = 0;
  long keyPolls = 0;
  std::vector<std::uint32_t> pauses;
  std::vector<std::array<std::uint8_t, 768>> dacAtWaits;
  std::string console;

  // Called at every key poll and every presentation, to script held keys.
  std::function<void(RecordingMachine&)> onPoll;
  std::function<void(RecordingMachine&)> onPresent;
  // When set, every presented frame is kept.
  bool keepFrames = false;
  std::vector<std::vector<std::uint8_t>> frames;
  long pollsSincePresent = 0;
};

// Sets a key's held state directly, as the keyboard handler would.
void holdKey(std::uint8_t code, bool held);

}  // namespace velmora::testing
