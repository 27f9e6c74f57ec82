// Per-frame costs against the memcpy floor: the presentation path, a map
// frame, a fire pass and a typed character, each next to a memcpy of the
// bytes it must write; and the window's one pass at five sizes beside the
// floor program's pass.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>
#include <vector>

#include "floor_pass.h"
#include "frame_work.h"
#include "machines/headless/headless_machine.h"
#include "platform/frame_buffers.h"
#include "platform/palette.h"
#include "scaler/one_pass_scaler.h"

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

// A whole frame through the palette and the scale into a window-sized
// buffer: the window's one pass (seams blended, rows streamed) and the
// floor's (nearest, plain stores). Neither buffer is read by anyone else
// here, as the display reads the window's, so this is the pixel work alone.
struct PassInput {
  std::uint8_t frame[velmora::screenBytes];
  std::uint32_t colours[256];
  PassInput() {
    for (std::size_t i = 0; i < velmora::screenBytes; ++i)
      frame[i] = static_cast<std::uint8_t>(i * 7 + i / 320);
    for (int i = 0; i < 256; ++i) colours[i] = static_cast<std::uint32_t>(i) * 0x010305u;
  }
};

void BM_OnePass(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  static PassInput input;
  auto scaler = std::make_unique<velmora::OnePassScaler>();
  scaler->layout(width, height);
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
  bool all[velmora::screenHeight];
  std::fill(std::begin(all), std::end(all), true);
  int first = 0, last = 0;
  for (auto _ : state) {
    scaler->draw(input.frame, all, input.colours, reinterpret_cast<std::uint8_t*>(pixels.data()), width * 4,
                 first, last);
    benchmark::ClobberMemory();
  }
}

void BM_FloorPass(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  static PassInput input;
  auto pass = std::make_unique<velmora::bench::FloorPass>();
  pass->layout(width, height);
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
  for (auto _ : state) {
    pass->draw(input.frame, input.colours, reinterpret_cast<std::uint8_t*>(pixels.data()), width * 4);
    benchmark::ClobberMemory();
  }
}

// The five window sizes of the CPU figures; at 1920 x 1080 the picture.
#define VELMORA_WINDOW_SIZES \
  ->Args({320, 240})->Args({640, 480})->Args({960, 720})->Args({1280, 960})->Args({1440, 1080})
BENCHMARK(BM_OnePass) VELMORA_WINDOW_SIZES;
BENCHMARK(BM_FloorPass) VELMORA_WINDOW_SIZES;

}  // namespace

BENCHMARK_MAIN();
