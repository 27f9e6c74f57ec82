// Writes RGB pictures as PNG files (snapshots, contact sheets, map renders).
#pragma once

#include <cstdint>
#include <string>

namespace velmora {

// rgb holds width x height pixels of 3 bytes. Returns false (with the reason
// in error) when the file can't be written.
bool writeRgbPng(const std::string& path, const std::uint8_t* rgb, int width, int height, std::string& error);

// A 320 x 200 frame of palette indices coloured through a 6-bit DAC table.
bool writeFramePng(const std::string& path, const std::uint8_t* frame, const std::uint8_t* dac,
                   std::string& error);

}  // namespace velmora
