// One frame's work of three screens, with the game's buffers and the real
// village loaded, for the benchmarks and for callgrind's instruction counts.
#pragma once

#include <cstddef>

namespace velmora::bench {

// Installs a headless machine, allocates the frame buffers and loads
// "maps.001" from dataDirectory; false when the map can't be read.
bool prepareGame(const char* dataDirectory);

void mapFrame();        // an idle map frame: composition, copy to VSCREEN, presentation
void firePass();        // a burning pass of the fire: seed, rise twice, draw, glow, presentation
void typedCharacter();  // one character typed into a text box and presented

// The bytes each one must write at the least, for the memcpy it is held against.
constexpr std::size_t mapFrameBytes = 84480 + 61440 + 61440;      // VSCREEN2, the view, the screen
constexpr std::size_t firePassBytes = 2 * 16524 + 64000 + 64000;  // heat twice, VSCREEN, the screen
constexpr std::size_t typedCharacterBytes = 64000;                // the screen

}  // namespace velmora::bench
