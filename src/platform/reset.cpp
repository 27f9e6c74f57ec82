/*
 * Resets the platform's global state in one call, so that a new run in the same process does not
 * inherit anything set here.
 */
#include "platform/reset.h"

#include <cstring>

#include "platform/frame_buffers.h"
#include "platform/keyboard.h"
#include "platform/palette.h"
#include "platform/process.h"
#include "platform/random.h"

namespace velmora {

void resetPlatform() {
  restoreKeyboard();
  for (auto& state : KeyTable) state.store(0, std::memory_order_relaxed);
  extendedPrefix = 0;
  animFrame = 0;
  animSubTick = 0;
  std::memset(videoMemory, 0, sizeof videoMemory);
  std::memset(dacEntries, 0, sizeof dacEntries);
  std::memset(fadeBuffer, 0, sizeof fadeBuffer);
  seedRandom(1);
  // This also clears the closing flag, letting the next registered handler run.
  setCloseHandler(nullptr);
  setShutDownHandler(nullptr);
}

}  // namespace velmora
