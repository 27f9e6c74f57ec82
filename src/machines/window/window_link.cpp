/*
 * Carries frames from the game thread to the main thread, and key arrivals and the close request
 * the other way. Pixels and DAC are copied under one lock, so they stay a pair. Both directions
 * change the shared state first and wake the other side after, so whoever wakes finds the change.
 */
#include "machines/window/window_link.h"

#include <SDL2/SDL.h>

#include <cstring>

#include "machines/window/sdl_probe.h"

namespace velmora {

void WindowLink::wakeMain() {
  // exchange returns the old flag: true means a wake is already queued, and no second is pushed
  // until woken clears it.
  if (wakeEvent == 0 || wakePending.exchange(true)) return;
  SDL_Event event{};
  event.type = wakeEvent;
  SDL_PushEvent(&event);
}

void WindowLink::publish(const std::uint8_t* frame, const std::uint8_t* dac) {
  {
    // Serial 0 means nothing was handed over yet, so a first frame passes even if it equals the
    // zeroed buffers.
    std::lock_guard<std::mutex> guard(frameLock);
    // Menus and waits present the same picture again and again; the window
    // draws only what changed, so an unchanged frame wakes nobody.
    if (frameSerial.load() != 0 && std::memcmp(sharedFrame, frame, screenBytes) == 0 &&
        std::memcmp(sharedDac, dac, sizeof sharedDac) == 0)
      return;
    std::memcpy(sharedFrame, frame, screenBytes);
    std::memcpy(sharedDac, dac, sizeof sharedDac);
  }
  // fetch_add returns the old value, so the + 1 gives this frame's own serial, 1 for the first.
  probe::framePublished(frameSerial.fetch_add(1) + 1);
  wakeMain();
}

std::uint64_t WindowLink::take(std::uint8_t* frame, std::uint8_t* dac) {
  std::lock_guard<std::mutex> guard(frameLock);
  std::memcpy(frame, sharedFrame, screenBytes);
  std::memcpy(dac, sharedDac, sizeof sharedDac);
  return frameSerial.load();
}

void WindowLink::copyShown(std::uint8_t* frame, std::uint8_t* dac) {
  std::lock_guard<std::mutex> guard(frameLock);
  if (wantedMode.load() == DisplayMode::mode13h) {
    std::memcpy(frame, sharedFrame, screenBytes);
  } else {
    std::memset(frame, 0, screenBytes);
  }
  std::memcpy(dac, sharedDac, sizeof sharedDac);
}

void WindowLink::keyArrived() {
  keySerial.fetch_add(1);
  sleep.wake();
}

void WindowLink::requestClose() {
  close.store(true);
  sleep.wake();
}

void WindowLink::sleepUntil(Clock::time_point deadline) {
  sleep.until(deadline, [this] { return close.load(); });
}

void WindowLink::sleepUntilKey(Clock::time_point deadline, std::uint64_t seenKeys) {
  // A key that arrived before the sleep began counts too: with seenKeys 4 and the counter at 5 the
  // condition already holds.
  sleep.until(deadline, [&] { return close.load() || keySerial.load() != seenKeys; });
}

void WindowLink::endGame() {
  ended.store(true);
  // Cleared so that a wake still marked pending cannot swallow this last one.
  wakePending.store(false);
  wakeMain();
}

}  // namespace velmora
