// Key scripts for the headless runner: one event a line, '#' starts a comment.
//   TIME down KEY | TIME up KEY | TIME bytes HEX... | TIME close
// TIME is a refresh number (350), virtual milliseconds (5000ms) or virtual
// microseconds (5000123us); KEY is a name (Esc, Tab, Enter, LShift, Space, Up,
// Down, Left, Right) or a key code.
//
// A window session's recording is a key script with a few more lines:
//   version TEXT                    the game's version that recorded it
//   data NAME SIZE CRC32            a data file it was played on: a plain file
//                                   name, its size in bytes, its CRC-32 in hex
//   repeat off                      the runner repeats no held key (the
//                                   recording carries the real repeats)
//   start MAP COLUMN,ROW            where the run began
//   TIME calendar SECONDS           a calendar time the game read, in order
//   REFRESH check MODE VIDEO DAC    the display at that refresh's start: text or
//                                   13h, and the CRC-32 sums of the frame and DAC
//   TIME ending                     the key delivered then began the game's ending
//   TIME end                        where the session stopped
// A script with a version line is a recording: its last line, when it does
// not end in a newline, was cut short by a full disk or a crash and is left
// out. Any other script's last line counts with or without its newline.
//
// Every script is bounded, so that no file can exhaust memory: a line holds
// at most keyScriptLineBytes bytes before its newline (the recorder writes
// about 220 at most), a script at most keyScriptMostLines lines and
// keyScriptMostEntries entries (each key byte of a bytes line, and each down,
// up, close, calendar, check and data line, counts one): a script at the caps
// costs the runner some 360 MB.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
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

// A data file a recording was played on.
struct DataFile {
  std::string name;
  std::uint64_t size;
  std::uint32_t crc;
};

constexpr std::size_t keyScriptLineBytes = 4096;
constexpr int keyScriptMostLines = 4'000'000;
constexpr std::int64_t keyScriptMostEntries = 2'000'000;
// The longest name a data line may give.
constexpr std::size_t dataFileNameBytes = 64;

struct KeyScript {
  std::vector<KeyEvent> events;        // sorted by time, file order kept for equal times
  bool keyRepeat = true;               // false after 'repeat off'
  std::vector<std::int64_t> calendar;  // in file order
  std::vector<DisplayCheck> checks;    // sorted by refresh
  bool hasStart = false;
  std::string startMap;
  int startColumn = 0, startRow = 0;
  int startLine = 0;                // the start line's number, for its refusals
  std::string version;              // the version line's text, empty without one
  std::vector<DataFile> dataFiles;  // in file order, no name twice
  std::int64_t endingUs = -1;       // the ending line's time, -1 without one
  std::int64_t endUs = -1;          // the end line's time, -1 without one
  std::int64_t lastUs = -1;         // the latest time any line names, -1 for none
};

// Parses a whole script; on a malformed line returns false with "line N:
// fault" in error, one line, any word of the script in it quoted and cut. A
// UTF-8 byte order mark at the start is skipped; a NUL or other control byte
// (tabs and CR aside) anywhere is a fault named with its column.
bool parseKeyScript(const std::string& text, KeyScript& script, std::string& error);

// The same read from a file as it goes, never holding more than a line of it:
// the file is opened with files::openForReading (no FIFO, device or folder).
// On refusal error is "PATH: fault" or "PATH: line N: fault".
bool readKeyScript(const std::string& path, KeyScript& script, std::string& error);
// From an open stream, with "line N: fault" or "cannot be read: ..." in error.
bool readKeyScript(std::FILE* stream, KeyScript& script, std::string& error);

// The start line as a recording writes it, ending in a newline.
std::string startLine(const std::string& map, int column, int row);
// The events alone, for scripts of keys.
bool parseKeyScript(const std::string& text, std::vector<KeyEvent>& events, std::string& error);

// A key name of the scripts, or -1.
int keyCodeForName(const std::string& name);

}  // namespace velmora
