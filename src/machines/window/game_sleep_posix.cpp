#include <condition_variable>
#include <mutex>

#include "machines/window/game_sleep.h"

namespace velmora {

struct GameSleep::Native {
  std::mutex lock;
  std::condition_variable woken;
};

GameSleep::GameSleep() : native(std::make_unique<Native>()) {}
GameSleep::~GameSleep() = default;

void GameSleep::wake() {
  {
    // Taken so that a sleeper between its look and its wait hears this.
    std::lock_guard<std::mutex> guard(native->lock);
    wakes.fetch_add(1);
  }
  native->woken.notify_all();
}

void GameSleep::wait(Clock::time_point deadline, std::uint64_t seen) {
  std::unique_lock<std::mutex> guard(native->lock);
  native->woken.wait_until(guard, deadline, [&] { return wakes.load() != seen; });
}

}  // namespace velmora
