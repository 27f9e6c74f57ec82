// velmora_frame_work OPERATION COUNT: runs one frame's work COUNT times, for
// callgrind (bench/run_benchmarks.py counts two COUNTs and takes the
// difference, so that start-up drops out). OPERATION: map, fire, type, or
// copy-map, copy-fire, copy-type for the memcpy of the same bytes.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "frame_work.h"

namespace {

struct Operation {
  const char* name;
  void (*work)();
  std::size_t bytes;
};

const Operation operations[] = {
    {"map", velmora::bench::mapFrame, velmora::bench::mapFrameBytes},
    {"fire", velmora::bench::firePass, velmora::bench::firePassBytes},
    {"type", velmora::bench::typedCharacter, velmora::bench::typedCharacterBytes},
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: velmora_frame_work map|fire|type|copy-map|copy-fire|copy-type COUNT\n", stderr);
    return 2;
  }
  const std::string name = argv[1];
  const long count = std::atol(argv[2]);
  const bool copy = name.rfind("copy-", 0) == 0;
  for (const Operation& operation : operations) {
    if (name != operation.name && name != std::string("copy-") + operation.name) continue;
    if (copy) {
      std::vector<unsigned char> from(operation.bytes, 7), to(operation.bytes);
      for (long i = 0; i < count; ++i) {
        from[i % from.size()] = static_cast<unsigned char>(i);
        std::memcpy(to.data(), from.data(), from.size());
      }
      return to[0] == 255 ? 1 : 0;
    }
    if (!velmora::bench::prepareGame(VELMORA_DATA_DIR)) return 1;
    for (long i = 0; i < count; ++i) operation.work();
    return 0;
  }
  std::fprintf(stderr, "velmora_frame_work: no operation '%s'\n", name.c_str());
  return 2;
}
