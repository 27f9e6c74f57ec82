// Per-frame costs of the presentation path, against the memcpy floor.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "platform/frame_buffers.h"
#include "platform/headless_machine.h"
#include "platform/palette.h"

namespace {

void BM_CopyFloor(benchmark::State& state) {
  std::vector<std::uint8_t> source(velmora::screenBytes, 3), target(velmora::screenBytes);
  for (auto _ : state) {
    std::memcpy(target.data(), source.data(), source.size());
    benchmark::DoNotOptimize(target.data());
  }
}
BENCHMARK(BM_CopyFloor);

// One headless refresh with a presentation: retrace wait, copy, no trace.
void BM_HeadlessPresentFrame(benchmark::State& state) {
  velmora::HeadlessOptions options;
  options.maxRefreshes = INT64_MAX / 2;
  options.echoConsole = false;
  velmora::HeadlessMachine machine(options);
  std::string error;
  machine.open(error);
  velmora::installMachine(&machine);
  std::vector<std::uint8_t> screen(velmora::vscreenBytes, 5);
  velmora::VSCREEN = screen.data();
  for (auto _ : state) velmora::presentFrame();
  velmora::VSCREEN = nullptr;
}
BENCHMARK(BM_HeadlessPresentFrame);

}  // namespace

BENCHMARK_MAIN();
