// The dialogue text box: the one way the game talks to the player. Lines are
// broken at 200 pixels; the first four are typed, every further line scrolls
// in from below and is typed at the bottom; Space is awaited after every four
// lines and at the end; then the box closes and the screen is as before.
#pragma once

#include <cstddef>
#include <cstdint>

namespace velmora {

constexpr int scrollBufferWidth = 320, scrollBufferRows = 65;
extern std::uint8_t scrollBuffer[scrollBufferWidth * scrollBufferRows];

// text is modifiable: the breaks chosen stay in it. capacity is the size of its
// buffer or field; the text is never read past it.
void textBox(char* text, std::size_t capacity);

}  // namespace velmora
