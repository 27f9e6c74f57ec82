/*
 * Counts and copies what the game does at each machine call, then runs the test's callback, if one
 * is set.
 */
#include "support/recording_machine.h"

#include <cstdlib>
#include <cstring>

#include "platform/frame_buffers.h"
#include "platform/keyboard.h"
#include "platform/palette.h"

namespace velmora::testing {

// Installs itself for as long as it lives.
RecordingMachine::RecordingMachine() { installMachine(this); }

RecordingMachine::~RecordingMachine() { installMachine(nullptr); }

void RecordingMachine::waitForRefresh() {
  ++refreshWaits;
  std::array<std::uint8_t, 768> dac;
  // Copied because the game goes on changing the entries after the wait.
  std::memcpy(dac.data(), dacEntries, 768);
  dacAtWaits.push_back(dac);
}

void RecordingMachine::keyPolled() {
  ++keyPolls;
  ++pollsSincePresent;
  // The counters are raised first, so the callback sees the current poll included.
  if (onPoll) onPoll(*this);
}

void RecordingMachine::framePresented() {
  ++presents;
  pollsSincePresent = 0;
  if (keepFrames) frames.emplace_back(videoMemory, videoMemory + screenBytes);
  if (onPresent) onPresent(*this);
}

void holdKey(std::uint8_t code, bool held) { KeyTable[code].store(held ? 1 : 0); }

void* RecordingMachine::allocate(std::size_t bytes) { return std::malloc(bytes); }

void RecordingMachine::release(void* block) { std::free(block); }

}  // namespace velmora::testing
