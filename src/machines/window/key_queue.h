// Key bytes on their way from the window's main thread, where SDL's events
// arrive, to the game thread, which hands them to the keyboard handler inside
// its own machine calls, where the game would see them first anyway. A fixed
// ring: nothing is allocated per key.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

namespace velmora {

class KeyByteQueue {
 public:
  static constexpr int capacity = 1024;

  // Main thread. A byte that finds the ring full is dropped (false): the game
  // has not looked at its keys for thousands of them.
  bool push(std::uint8_t byte) {
    std::lock_guard<std::mutex> guard(lock);
    if (count == capacity) return false;
    ring[(head + count) % capacity] = byte;
    ++count;
    waiting.store(count, std::memory_order_release);
    return true;
  }

  // Game thread: every byte waiting, oldest first, into out (capacity bytes).
  int take(std::uint8_t* out) {
    if (waiting.load(std::memory_order_acquire) == 0) return 0;
    std::lock_guard<std::mutex> guard(lock);
    const int taken = count;
    for (int i = 0; i < taken; ++i) out[i] = ring[(head + i) % capacity];
    head = (head + taken) % capacity;
    count = 0;
    waiting.store(0, std::memory_order_release);
    return taken;
  }

 private:
  std::mutex lock;
  std::uint8_t ring[capacity] = {};
  int head = 0, count = 0;
  std::atomic<int> waiting{0};
};

}  // namespace velmora
