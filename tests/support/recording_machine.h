// A machine for unit tests: records what the game asked of it and keeps a
// copy of the DAC at every retrace wait, with no clock of its own.
#pragma once

#include <array>
#include <cstdint>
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
  void keyPolled() override { ++keyPolls; }
  void framePresented() override { ++presents; }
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
};

}  // namespace velmora::testing
