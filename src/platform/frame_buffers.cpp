/*
 * Holds the frame buffers and moves finished pixels to the displayed frame. The present functions
 * share one path: wait for a refresh, which also steps the animation clock, copy a byte range to
 * the same offset, then report a presented frame. Fills and direct copies skip the wait, so they
 * leave the clock alone.
 */
#include "platform/frame_buffers.h"

#include <algorithm>
#include <cstring>

#include "platform/machine.h"

namespace velmora {

std::uint8_t* VSCREEN = nullptr;
std::uint8_t* VSCREEN2 = nullptr;
std::uint8_t* IntroScreen = nullptr;
std::uint8_t videoMemory[screenBytes];
std::uint8_t* drawTarget = nullptr;
std::size_t drawTargetBytes = 0;

void setDrawTarget(std::uint8_t* buffer, std::size_t bytes) {
  drawTarget = buffer;
  // With a size of 0, targetPixel320 rejects every coordinate, so a null target is never
  // dereferenced there.
  drawTargetBytes = buffer ? bytes : 0;
}

void setDrawTarget(std::uint8_t* buffer) {
  std::size_t bytes = 0;
  if (buffer == VSCREEN)
    bytes = vscreenBytes;
  else if (buffer == VSCREEN2)
    bytes = vscreen2Bytes;
  else if (buffer == IntroScreen)
    bytes = introScreenBytes;
  setDrawTarget(buffer, bytes);
}
std::uint8_t animSubTick = 0;
std::uint8_t animFrame = 0;

void waitRetrace() {
  // The frame steps on one wait in eight, so its four values take 32 waits; from 0 and 0, the
  // first wait gives frame 1 and the ninth frame 2.
  if (animSubTick == 0) animFrame = (animFrame + 1) & 3;
  animSubTick = (animSubTick + 1) & 7;
  // Waiting for the end of a retrace and then for the start of the next one
  // comes down to one wait for the next refresh boundary.
  machine().waitForRefresh();
}

static void presentBytes(const std::uint8_t* source, std::size_t offset, std::size_t count) {
  waitRetrace();
  std::memcpy(videoMemory + offset, source + offset, count);
  machine().framePresented();
}

void presentFrame() { presentBytes(VSCREEN, 0, screenBytes); }

void presentTarget() { presentBytes(drawTarget, 0, screenBytes); }

void presentMapView() {
  constexpr std::size_t firstByte = 4 * screenWidth;   // 1,280
  constexpr std::size_t lastByte = 196 * screenWidth;  // 62,720, not included
  presentBytes(VSCREEN, firstByte, lastByte - firstByte);
}

void fill(std::uint8_t* destination, std::uint8_t value, std::size_t count) {
  std::memset(destination, value, count);
  const auto start = reinterpret_cast<std::uintptr_t>(destination);
  const auto video = reinterpret_cast<std::uintptr_t>(videoMemory);
  if (start < video + screenBytes && start + count > video) machine().displayTouched();
}

void delayMs(std::uint32_t milliseconds) { machine().pause(milliseconds); }

void copyToVideoMemory(std::size_t offset, const std::uint8_t* source, std::size_t count) {
  // Tested before the subtraction below, which is unsigned and would wrap; offset 63,900 with
  // count 500 copies 100 bytes.
  if (offset >= screenBytes) return;
  count = std::min(count, screenBytes - offset);
  std::memcpy(videoMemory + offset, source, count);
  machine().displayTouched();
}

}  // namespace velmora
