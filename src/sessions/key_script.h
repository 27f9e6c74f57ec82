// Key scripts for the headless runner: one event a line, '#' starts a comment.
//   TIME down KEY | TIME up KEY | TIME bytes HEX... | TIME close
// TIME is a refresh number (350), virtual milliseconds (5000ms) or virtual
// microseconds (5000123us); KEY is a name (Esc, Tab, Enter, LShift, Space, Up,
// Down, Left, Right) or a key code.
//
// A window session's recording is a key script with a few more lines:
//   repeat off                      the runner repeats no held key (the
//                                   recording carries the real repeats)
//   start MAP COLUMN,ROW            where the run began
//   TIME calendar SECONDS           a calendar time the game read, in order
//   REFRESH check MODE VIDEO DAC    the display at that refresh's start: text or
//                                   13h, and the CRC-32 sums of the frame and DAC
//   TIME end                        where the session stopped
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

// A replay whose display differs from its recording's check ends with this
// status, never playing on into nonsense.
constexpr int divergedStatus = 4;

// The display a recording saw at the start of a refresh.
struct DisplayCheck {
  std::int64_t refresh;
  bool mode13h;
  std::uint32_t videoCrc;
  std::uint32_t dacCrc;
  int line;
};

struct KeyScript {
  std::vector<KeyEvent> events;        // sorted by time, file order kept for equal times
  bool keyRepeat = true;               // false after 'repeat off'
  std::vector<std::int64_t> calendar;  // in file order
  std::vector<DisplayCheck> checks;    // sorted by refresh
  bool hasStart = false;
  std::string startMap;
  int startColumn = 0, startRow = 0;
  int startLine = 0;  // the start line's number, for its refusals
  std::string version;
  struct DataFile {
    std::string name;
    std::uint64_t size;
    std::uint32_t crc;
  };
  std::vector<DataFile> dataFiles;
  std::int64_t endingUs = -1;
  std::int64_t endUs = -1;   // the end line's time, -1 without one
  std::int64_t lastUs = -1;  // the latest time any line names, -1 for none
};

// Parses a whole script; on a malformed line returns false with the line
// number and the fault in error. A UTF-8 byte order mark at the start is
// skipped; a NUL or other control byte (tabs and CR aside) anywhere is a fault
// named with its column.
bool parseKeyScript(const std::string& text, KeyScript& script, std::string& error);

// The start line as a recording writes it, ending in a newline.
std::string startLine(const std::string& map, int column, int row);
// The events alone, for scripts of keys.
bool parseKeyScript(const std::string& text, std::vector<KeyEvent>& events, std::string& error);

// A key name of the scripts, or -1.
int keyCodeForName(const std::string& name);

}  // namespace velmora
