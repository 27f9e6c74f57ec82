// The fuzz targets, each one function of the input bytes, so that libFuzzer
// and the replay test run exactly the same code.
#pragma once

#include <cstddef>
#include <cstdint>

#include "harness.h"

namespace velmora::fuzz {

// The game's loaders, the whole game and the text routines.
Outcome runMapFile(const std::uint8_t* data, std::size_t size);
Outcome runItems(const std::uint8_t* data, std::size_t size);
Outcome runIntro(const std::uint8_t* data, std::size_t size);
Outcome runWholeGame(const std::uint8_t* data, std::size_t size);
Outcome runText(const std::uint8_t* data, std::size_t size);
// Key scripts and the window's recordings.
Outcome runRecording(const std::uint8_t* data, std::size_t size);
// The data compilers' parsers.
Outcome runTmx(const std::uint8_t* data, std::size_t size);
Outcome runTsx(const std::uint8_t* data, std::size_t size);
Outcome runItemCsv(const std::uint8_t* data, std::size_t size);
Outcome runPng(const std::uint8_t* data, std::size_t size);
Outcome runGpl(const std::uint8_t* data, std::size_t size);

struct Target {
  const char* name;  // the folder of its corpus and regressions
  Outcome (*run)(const std::uint8_t* data, std::size_t size);
};

inline constexpr Target targets[] = {
    {"map_file", runMapFile}, {"items", runItems},         {"intro", runIntro},
    {"game", runWholeGame},   {"text", runText},           {"tmx", runTmx},
    {"tsx", runTsx},          {"item_csv", runItemCsv},    {"png", runPng},
    {"gpl", runGpl},          {"recording", runRecording},
};

}  // namespace velmora::fuzz
