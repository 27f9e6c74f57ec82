// libFuzzer's entry for one target, chosen when it is compiled. With
// VELMORA_FUZZ_SHOW set, each run prints how the game ended, to see what a
// file of the corpus reaches: fuzz_game -runs=0 FILE... prints one line each.
#include <cstdio>
#include <cstdlib>

#include "targets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool show = std::getenv("VELMORA_FUZZ_SHOW") != nullptr;
  const velmora::fuzz::Outcome outcome = velmora::fuzz::VELMORA_FUZZ_RUN(data, size);
  if (show) {
    const char* ends[] = {"returned", "fatal", "stopped"};
    std::fprintf(stderr, "fuzz: %s after %lld refreshes on %s, status %d: %s\n",
                 ends[static_cast<int>(outcome.end)], static_cast<long long>(outcome.refreshes),
                 outcome.mapFile.c_str(), outcome.status,
                 outcome.console.substr(outcome.console.rfind('\n', outcome.console.size() - 2) + 1).c_str());
  }
  return 0;
}
