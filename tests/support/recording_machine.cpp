#include "support/recording_machine.h"

#include <cstdlib>
#include <cstring>

#include "platform/palette.h"

namespace velmora::testing {

RecordingMachine::RecordingMachine() { installMachine(this); }

RecordingMachine::~RecordingMachine() { installMachine(nullptr); }

void RecordingMachine::waitForRefresh() {
  ++refreshWaits;
  std::array<std::uint8_t, 768> dac;
  std::memcpy(dac.data(), dacEntries, 768);
  dacAtWaits.push_back(dac);
}

void* RecordingMachine::allocate(std::size_t bytes) { return std::malloc(bytes); }

void RecordingMachine::release(void* block) { std::free(block); }

}  // namespace velmora::testing
