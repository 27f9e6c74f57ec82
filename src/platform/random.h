// The game's pseudo-random generator: the linear congruential generator that
// the C standard gives as its example, so a run is the same on every machine.
#pragma once

#include <cstdint>

namespace velmora {

constexpr int randomMax = 32767;

void seedRandom(std::uint32_t seed);
int nextRandom();  // 0..32767

}  // namespace velmora
