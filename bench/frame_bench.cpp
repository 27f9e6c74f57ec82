// Per-frame costs against the memcpy floor: the presentation path, a map
// frame, a fire pass and a typed character, each next to a memcpy of the
// bytes it must write.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "frame_work.h"
#include "platform/frame_buffers.h"
#include "platform/headless_machine.h"
#include "platform/palette.h"

namespace {

void BM_Copy(benchmark::State& state) {
  std::vector<std::uint8_t> source(static_cast<std::size_t>(state.range(0)), 3), target(source.size());
  for (auto _ : state) {
    std::memcpy(target.data(), source.data(), source.size());
    benchmark::DoNotOptimize(target.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_Copy)
    ->Arg(velmora::screenBytes)
    ->Arg(velmora::bench::mapFrameBytes)
    ->Arg(velmora::bench::firePassBytes);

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

template <void (*work)()>
void BM_Frame(benchmark::State& state) {
  if (!velmora::bench::prepareGame(VELMORA_DATA_DIR)) {
    state.SkipWithError("maps.001 could not be loaded");
    return;
  }
  for (auto _ : state) work();
}
BENCHMARK(BM_Frame<velmora::bench::mapFrame>)->Name("BM_MapFrame");
BENCHMARK(BM_Frame<velmora::bench::firePass>)->Name("BM_FirePass");
BENCHMARK(BM_Frame<velmora::bench::typedCharacter>)->Name("BM_TypedCharacter");

}  // namespace

BENCHMARK_MAIN();
