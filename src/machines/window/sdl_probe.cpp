// The records of velmora-probe, in fixed arrays filled by one thread each.
#include "machines/window/sdl_probe.h"

#ifdef VELMORA_PROBE

#include <atomic>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/frame_buffers.h"

namespace velmora::probe {

namespace {

constexpr int maxRecords = 1 << 16;  // 15 minutes of refreshes

struct Boundary {
  std::int64_t refresh, idealNs, wokeNs;
};
struct Key {
  std::int64_t ns;
  std::uint8_t code;
  bool pressed;
};
struct Frame {
  std::uint64_t serial;
  std::int64_t ns;
  std::int32_t changedPixels;  // against the frame shown before it
};

// Set once by start; each time recorded here is counted in nanoseconds from it, so start has to
// run before the first record.
Clock::time_point origin;
Boundary boundaries[maxRecords];
Key keys[maxRecords];
Frame published[maxRecords], presented[maxRecords];
int boundaryCount = 0, keyCount = 0, publishedCount = 0, presentedCount = 0;
// Zeroed at first, so the first frame presented counts its nonzero bytes as changed.
std::uint8_t lastShown[screenBytes];

std::int64_t since(Clock::time_point when) {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(when - origin).count();
}

}  // namespace

void start(Clock::time_point clockStart) { origin = clockStart; }

void refreshBoundary(std::int64_t refresh, Clock::time_point ideal) {
  // Read before anything else, so the gap between idealNs and wokeNs is the thread's lateness and
  // not the cost of recording.
  const auto woke = Clock::now();
  // A full array drops what comes later and keeps the first 65536 records; the test also keeps the
  // index in bounds.
  if (boundaryCount < maxRecords) boundaries[boundaryCount++] = {refresh, since(ideal), since(woke)};
}

void keyEvent(std::uint8_t code, bool pressed) {
  if (keyCount < maxRecords) keys[keyCount++] = {since(Clock::now()), code, pressed};
}

void framePublished(std::uint64_t serial) {
  // The 0 only fills changedPixels: finish leaves that field out of the publish lines.
  if (publishedCount < maxRecords) published[publishedCount++] = {serial, since(Clock::now()), 0};
}

void framePresented(std::uint64_t serial, const std::uint8_t* frame) {
  // Taken before the scan of the whole screen below, which would otherwise add to the time.
  const auto now = Clock::now();
  std::int32_t changed = 0;
  // Each comparison adds 0 or 1: bytes 5 5 7 against 5 6 7 add 1 in all.
  for (std::size_t i = 0; i < screenBytes; ++i) changed += frame[i] != lastShown[i];
  // Done even when the array is full, so the next count is still against the frame just before it.
  std::memcpy(lastShown, frame, screenBytes);
  if (presentedCount < maxRecords) presented[presentedCount++] = {serial, since(now), changed};
}

// Reads the arrays and their plain counters without a lock, so the threads that record must have
// stopped by then.
void finish() {
  const char* path = std::getenv("VELMORA_PROBE_FILE");
  if (path == nullptr) return;
  std::FILE* file = std::fopen(path, "w");
  if (file == nullptr) return;
  // Lines are grouped by kind, not merged by time; publish and present lines both carry a serial
  // to match them by.
  for (int i = 0; i < boundaryCount; ++i)
    std::fprintf(file, "boundary,%" PRId64 ",%" PRId64 ",%" PRId64 "\n", boundaries[i].refresh,
                 boundaries[i].idealNs, boundaries[i].wokeNs);
  for (int i = 0; i < keyCount; ++i)
    std::fprintf(file, "key,%" PRId64 ",%d,%d\n", keys[i].ns, keys[i].code, keys[i].pressed ? 1 : 0);
  for (int i = 0; i < publishedCount; ++i)
    std::fprintf(file, "publish,%" PRIu64 ",%" PRId64 "\n", published[i].serial, published[i].ns);
  for (int i = 0; i < presentedCount; ++i)
    std::fprintf(file, "present,%" PRIu64 ",%" PRId64 ",%d\n", presented[i].serial, presented[i].ns,
                 presented[i].changedPixels);
  std::fclose(file);
}

}  // namespace velmora::probe

#endif
