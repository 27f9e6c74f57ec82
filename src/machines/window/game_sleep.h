// The game thread's sleep until a moment (a refresh boundary, the end of a
// pause), cut short when another thread says something changed. One
// implementation per system: a condition variable on POSIX, a
// high-resolution waitable timer on Windows, whose ordinary waits keep to
// the system's timer period.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>

namespace velmora {

class GameSleep {
 public:
  using Clock = std::chrono::steady_clock;

  GameSleep();
  ~GameSleep();
  GameSleep(const GameSleep&) = delete;
  GameSleep& operator=(const GameSleep&) = delete;

  // Any thread, after storing what changed: the sleeper wakes to look.
  void wake();

  // The game thread: returns at the deadline, or as soon as done() holds
  // (looked at first, and again after every wake).
  template <class Done>
  void until(Clock::time_point deadline, Done done) {
    for (;;) {
      const std::uint64_t seen = wakes.load();
      if (done() || Clock::now() >= deadline) return;
      wait(deadline, seen);
    }
  }

 private:
  // Until the deadline or a wake after the seen'th; may return early.
  void wait(Clock::time_point deadline, std::uint64_t seen);

  struct Native;
  std::atomic<std::uint64_t> wakes{0};
  std::unique_ptr<Native> native;
};

}  // namespace velmora
