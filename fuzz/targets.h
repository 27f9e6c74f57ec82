// The fuzz targets, each one function of the input bytes, so that libFuzzer
// and the replay test run exactly the same code.
#pragma once

#include <cstddef>
#include <cstdint>

#include "harness.h"

namespace velmora::fuzz {

Outcome runMapFile(const std::uint8_t* data, std::size_t size);
Outcome runItems(const std::uint8_t* data, std::size_t size);
Outcome runIntro(const std::uint8_t* data, std::size_t size);
Outcome runWholeGame(const std::uint8_t* data, std::size_t size);
Outcome runText(const std::uint8_t* data, std::size_t size);

struct Target {
  const char* name;  // the folder of its corpus and regressions
  Outcome (*run)(const std::uint8_t* data, std::size_t size);
};

inline constexpr Target targets[] = {
    {"map_file", runMapFile}, {"items", runItems}, {"intro", runIntro},
    {"game", runWholeGame},   {"text", runText},
};

}  // namespace velmora::fuzz
