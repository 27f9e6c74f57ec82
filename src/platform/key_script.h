// Key scripts for the headless runner: one event a line, '#' starts a comment.
//   TIME down KEY | TIME up KEY | TIME bytes HEX... | TIME close
// TIME is a refresh number (350) or virtual milliseconds (5000ms); KEY is a
// name (Esc, Tab, Enter, LShift, Space, Up, Down, Left, Right) or a key code.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/refresh_clock.h"  // TIME in refreshes: refreshStartUs

namespace velmora {

enum class KeyEventKind : std::uint8_t { down, up, bytes, close };

struct KeyEvent {
  std::int64_t timeUs;  // virtual time at which it happens
  KeyEventKind kind;
  std::uint8_t code;                // down, up
  std::vector<std::uint8_t> bytes;  // bytes
  int line;
};

// Parses a whole script; on a malformed line returns false with the line
// number and the fault in error. A UTF-8 byte order mark at the start is
// skipped; a NUL or other control byte (tabs and CR aside) anywhere is a fault
// named with its column. Events come back sorted by time, file order
// kept for equal times.
bool parseKeyScript(const std::string& text, std::vector<KeyEvent>& events, std::string& error);

// A key name of the scripts, or -1.
int keyCodeForName(const std::string& name);

}  // namespace velmora
