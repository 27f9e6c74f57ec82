// libFuzzer's entry for one target, chosen when it is compiled.
#include "targets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  velmora::fuzz::VELMORA_FUZZ_RUN(data, size);
  return 0;
}
