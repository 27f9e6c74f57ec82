#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "machines/window/game_sleep.h"

// Windows 10 1803 and later; older systems refuse the flag.
#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

namespace velmora {

struct GameSleep::Native {
  HANDLE timer = nullptr;
  HANDLE woken = nullptr;  // auto-reset: a wake before the wait is not lost
};

GameSleep::GameSleep() : native(std::make_unique<Native>()) {
  // The high-resolution timer ends a wait within a fraction of a
  // millisecond, whatever the system's timer period; where the system has
  // none, an ordinary one keeps to the period (1 ms while SDL runs).
  native->timer =
      ::CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION, TIMER_ALL_ACCESS);
  if (native->timer == nullptr) native->timer = ::CreateWaitableTimerW(nullptr, TRUE, nullptr);
  native->woken = ::CreateEventW(nullptr, FALSE, FALSE, nullptr);
}

GameSleep::~GameSleep() {
  if (native->timer != nullptr) ::CloseHandle(native->timer);
  if (native->woken != nullptr) ::CloseHandle(native->woken);
}

void GameSleep::wake() {
  wakes.fetch_add(1);
  if (native->woken != nullptr) ::SetEvent(native->woken);
}

void GameSleep::wait(Clock::time_point deadline, std::uint64_t seen) {
  const auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(deadline - Clock::now()).count();
  if (left <= 0 || wakes.load() != seen) return;
  // Negative: relative, in units of 100 ns, at least one.
  LARGE_INTEGER due;
  due.QuadPart = -((left + 99) / 100);
  if (native->timer == nullptr || native->woken == nullptr ||
      !::SetWaitableTimer(native->timer, &due, 0, nullptr, nullptr, FALSE)) {
    // No timer at all: the system's own sleep, to the millisecond.
    ::Sleep(static_cast<DWORD>((left + 999999) / 1000000));
    return;
  }
  const HANDLE handles[] = {native->woken, native->timer};
  ::WaitForMultipleObjects(2, handles, FALSE, INFINITE);
}

}  // namespace velmora
