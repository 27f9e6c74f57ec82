// Timings of the window for the benchmarks: the game thread's refresh
// boundaries against the ideal schedule, key events, frames handed over and
// frames shown. Only velmora-probe is built with VELMORA_PROBE; in the game
// every call below is an empty inline function and costs nothing.
#pragma once

#include <chrono>
#include <cstdint>

namespace velmora::probe {

using Clock = std::chrono::steady_clock;

#ifdef VELMORA_PROBE
void start(Clock::time_point clockStart);
void refreshBoundary(std::int64_t refresh, Clock::time_point ideal);   // game thread, on waking
void keyEvent(std::uint8_t code, bool pressed);                        // main thread
void framePublished(std::uint64_t serial);                             // game thread
void framePresented(std::uint64_t serial, const std::uint8_t* frame);  // main thread, after the present
void finish();  // writes the records to the file named by VELMORA_PROBE_FILE
#else
inline void start(Clock::time_point) {}
inline void refreshBoundary(std::int64_t, Clock::time_point) {}
inline void keyEvent(std::uint8_t, bool) {}
inline void framePublished(std::uint64_t) {}
inline void framePresented(std::uint64_t, const std::uint8_t*) {}
inline void finish() {}
#endif

}  // namespace velmora::probe
