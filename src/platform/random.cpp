/*
 * Steps one shared 32-bit state per draw and returns its bits 16 to 30.
 */
#include "platform/random.h"

namespace velmora {

static std::uint32_t randomState = 1;

void seedRandom(std::uint32_t seed) { randomState = seed; }

int nextRandom() {
  randomState = randomState * 1103515245u + 12345u;
  return static_cast<int>((randomState >> 16) & 0x7FFF);
}

}  // namespace velmora
