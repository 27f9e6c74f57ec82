/*
 * Turns the text of a key script into a KeyScript: timed events, checks, calendar times and the
 * settings of the whole run. The text and the stream readers both cut their input into lines and
 * hand them in order to a ScriptReader, which counts, cleans and splits a line and picks wholeRun
 * or timed by its first word. What is read goes straight into the caller's script, and the first
 * refused line ends the reading with a numbered message in error. finish has to follow the last
 * line, since events may be written out of order and are sorted there.
 */
#include "sessions/key_script.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "platform/files.h"
#include "platform/keyboard.h"
#include "records/quoted_word.h"

namespace velmora {

namespace {

struct KeyName {
  const char* name;
  std::uint8_t code;
};

// The keys the game reads, and a few more for scripts that type other keys.
constexpr KeyName keyNames[] = {
    {"Esc", key::esc},     {"Tab", key::tab}, {"Enter", key::enter}, {"LShift", key::leftShift},
    {"Space", key::space}, {"Up", key::up},   {"Down", key::down},   {"Left", key::left},
    {"Right", key::right}, {"RShift", 54},    {"LCtrl", 29},         {"RCtrl", 157},
    {"LAlt", 56},          {"RAlt", 184},     {"Backspace", 14},     {"KpEnter", 156},
};

// a is a view with no NUL at its end and b is a C string, so the loop stops at whichever ends
// first; both must end together, or "Up" would match a longer word that begins with it.
bool equalsIgnoringCase(std::string_view a, const char* b) {
  std::size_t i = 0;
  for (; i < a.size() && b[i] != '\0'; ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return i == a.size() && b[i] == '\0';
}

int keyCodeFor(std::string_view name) {
  for (const KeyName& entry : keyNames)
    if (equalsIgnoringCase(name, entry.name)) return entry.code;
  // No code is negative, so -1 cannot be mistaken for a key.
  return -1;
}

// The whole word must be digits of the base: "12x" stops early and is refused, as is a number too
// large for 64 bits. A minus sign is accepted here, so a range is for the caller to check.
bool parseNumber(std::string_view word, int base, std::int64_t& value) {
  const char* first = word.data();
  const char* last = word.data() + word.size();
  // from_chars does not know the 0x prefix, so it is stepped over. A bare "0x" keeps its prefix
  // and fails, because reading stops at the x.
  if (base == 16 && word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X')) first += 2;
  auto [end, fault] = std::from_chars(first, last, value, base);
  return fault == std::errc() && end == last && first != last;
}

constexpr std::int64_t lastTimeMs = 1'000'000'000;

// "250ms" gives 250000 and "250us" gives 250, while a plain "250" is a refresh number and gives
// the time at which that refresh starts.
bool parseTime(std::string_view word, std::int64_t& timeUs) {
  std::int64_t value;
  auto suffixed = [&](std::string_view suffix) {
    return word.size() > 2 && word.substr(word.size() - 2) == suffix;
  };
  if (suffixed("ms") || suffixed("us")) {
    const bool micro = suffixed("us");
    // The limit is the same moment in either unit, and it is tested before the multiplication by
    // 1000, which therefore cannot overflow.
    const std::int64_t last = micro ? lastTimeMs * 1000 : lastTimeMs;
    if (!parseNumber(word.substr(0, word.size() - 2), 10, value) || value < 0 || value > last) return false;
    timeUs = micro ? value : value * 1000;
    return true;
  }
  if (!parseNumber(word, 10, value) || value < 0 || value > lastTimeMs) return false;
  timeUs = refreshStartUs(value);
  return true;
}

// A name is tried first, then a number: "28" and "0x1C" both give 28, but "1C" is refused because
// hex needs its prefix here. Code 0 is refused too.
bool parseKey(std::string_view word, std::uint8_t& code) {
  const int named = keyCodeFor(word);
  if (named >= 0) {
    code = static_cast<std::uint8_t>(named);
    return true;
  }
  std::int64_t value;
  const bool hex = word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X');
  if (!parseNumber(word, hex ? 16 : 10, value) || value < 1 || value > 255) return false;
  code = static_cast<std::uint8_t>(value);
  return true;
}

// A CRC-32 as the recorder writes it: at most eight hex digits.
bool parseCrc(std::string_view word, std::uint32_t& crc) {
  std::int64_t value;
  // A 0x prefix counts towards the eight characters.
  if (word.size() > 8 || !parseNumber(word, 16, value)) return false;
  crc = static_cast<std::uint32_t>(value);
  return true;
}

// A byte no script is written with: it would vanish from a message or cut it
// short (a NUL), so it is named by its place. Tabs and the line breaks of
// every system are white space.
bool findHiddenByte(std::string_view line, std::string& fault) {
  for (std::size_t column = 0; column < line.size(); ++column) {
    // Unsigned, so that the bytes of UTF-8 text, 0x80 and up, pass the next test instead of
    // comparing as negative.
    const auto byte = static_cast<unsigned char>(line[column]);
    if (byte >= 0x20 && byte != 0x7F) continue;
    if (byte == '\t' || byte == '\r' || byte == '\v' || byte == '\f') continue;
    char text[64];
    std::snprintf(text, sizeof text, "a %s byte (0x%02X) at column %zu", byte == 0 ? "NUL" : "control", byte,
                  column + 1);
    fault = text;
    return true;
  }
  return false;
}

// A UTF-8 byte order mark, as some editors begin a text file.
constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
// The carriage return is among these, so lines ending in CR LF split into the same words as lines
// ending in LF alone.
constexpr std::string_view whiteSpace = " \t\v\f\r\n";

// Reads a script a line at a time, so that a file never has to be held
// whole; the text and the file readers share it.
class ScriptReader {
 public:
  // Whatever script held before is dropped at once, so after a refusal it holds what was read up
  // to the fault. Both references must outlive the reader.
  ScriptReader(KeyScript& script, std::string& error) : script(script), error(error) { script = KeyScript{}; }

  // A line without its newline; endsInNewline is false only for a file's
  // last line when it has none.
  bool line(std::string_view text, bool endsInNewline);
  // A line the reader stopped reading at the limit.
  bool lineTooLong() {
    // The line is counted first so that the message carries its own number; if it is also one line
    // too many, that message is given instead.
    return count() &&
           refuse("longer than " + std::to_string(keyScriptLineBytes) + " bytes, the most a line holds");
  }
  void finish() {
    // Stable, so events at the same time keep the order they have in the script, such as a down
    // and an up of one key.
    std::stable_sort(script.events.begin(), script.events.end(),
                     [](const KeyEvent& a, const KeyEvent& b) { return a.timeUs < b.timeUs; });
  }

 private:
  bool count() {
    if (lineNumber == keyScriptMostLines) {
      // Counted even though it is refused, so the message names the first line beyond the limit.
      ++lineNumber;
      return refuse("more than " + std::to_string(keyScriptMostLines) + " lines, the most a script has");
    }
    ++lineNumber;
    return true;
  }
  // Returns false in every case, so a caller can set the message and give up in one return.
  bool refuse(const std::string& fault) {
    error = "line " + std::to_string(lineNumber) + ": " + fault;
    return false;
  }
  // One total is shared by all the kinds the message lists. Callers ask before they store, which
  // keeps a huge script from filling memory.
  bool takeEntries(std::int64_t count) {
    entries += count;
    return entries <= keyScriptMostEntries ||
           refuse("more than " + std::to_string(keyScriptMostEntries) +
                  " key bytes, events, checks, calendar times and data files, the most a script holds");
  }
  bool wholeRun();
  bool timed();

  KeyScript& script;
  std::string& error;
  int lineNumber = 0;
  std::int64_t entries = 0;
  // Views into the text given to line, valid during that call alone; what outlives it must be
  // copied.
  std::vector<std::string_view> parts;  // the line's words
};

bool ScriptReader::line(std::string_view text, bool endsInNewline) {
  // Comes before count, because lineTooLong counts the line itself and it would otherwise be
  // counted twice.
  if (text.size() > keyScriptLineBytes) return lineTooLong();
  if (!count()) return false;
  // A recording's unfinished last line is what a full disk or a crash left:
  // played, it would make the replay diverge from the session.
  if (!endsInNewline && !script.version.empty()) return true;
  // A byte order mark is no part of the first line.
  if (lineNumber == 1 && text.substr(0, byteOrderMark.size()) == byteOrderMark)
    text.remove_prefix(byteOrderMark.size());
  // Looked for before the comment is cut off, so a hidden byte inside a comment is refused too.
  std::string hidden;
  if (findHiddenByte(text, hidden)) return refuse(hidden);
  // A '#' starts a comment even in the middle of a word. Without one, find gives npos and substr
  // keeps the whole line.
  text = text.substr(0, text.find('#'));
  parts.clear();
  for (std::size_t at = text.find_first_not_of(whiteSpace); at != std::string_view::npos;) {
    // The last word may have no white space after it; min turns that npos into the end of the
    // text, and the next search then ends the loop.
    const std::size_t end = std::min(text.find_first_of(whiteSpace, at), text.size());
    parts.push_back(text.substr(at, end - at));
    at = text.find_first_not_of(whiteSpace, end);
  }
  if (parts.empty()) return true;
  if (parts[0] == "repeat" || parts[0] == "start" || parts[0] == "version" || parts[0] == "data")
    return wholeRun();
  return timed();
}

// The lines without a time describe the whole run.
bool ScriptReader::wholeRun() {
  if (parts[0] == "repeat") {
    if (parts.size() != 2 || parts[1] != "off") return refuse("repeat takes only 'off'");
    script.keyRepeat = false;
    return true;
  }
  if (parts[0] == "start") {
    if (script.hasStart) return refuse("a second start line");
    std::int64_t column, row;
    // Without exactly three words the comma counts as not found, so parts[2] is not touched when
    // it is missing. "12, 7" makes a fourth word and is refused.
    const std::size_t comma = parts.size() == 3 ? parts[2].find(',') : std::string_view::npos;
    if (comma == std::string_view::npos || !parseNumber(parts[2].substr(0, comma), 10, column) ||
        !parseNumber(parts[2].substr(comma + 1), 10, row) || column < 0 || row < 0 || column > 32767 ||
        row > 32767)
      return refuse("start takes a map's name and a cell COLUMN,ROW");
    script.hasStart = true;
    script.startMap = parts[1];
    script.startColumn = static_cast<int>(column);
    script.startRow = static_cast<int>(row);
    script.startLine = lineNumber;
    return true;
  }
  if (parts[0] == "version") {
    // A word is never empty, so an empty version means that none was read yet. Once it is set,
    // line also skips an unfinished last line.
    if (!script.version.empty()) return refuse("a second version line");
    if (parts.size() != 2) return refuse("version takes one word, the game's version");
    script.version = parts[1];
    return true;
  }
  DataFile data{{}, 0, 0};
  std::int64_t size;
  if (parts.size() != 4 || !parseNumber(parts[2], 10, size) || size < 0 || !parseCrc(parts[3], data.crc))
    return refuse("data takes a file's name, its size in bytes and its CRC-32 in hex");
  const std::string_view name = parts[1];
  // "." and ".." contain no slash but name folders, so they are refused by themselves.
  if (name.size() > dataFileNameBytes || name.find('/') != std::string_view::npos || name == "." ||
      name == "..")
    return refuse("data names a file in the data folder (no '/', at most " +
                  std::to_string(dataFileNameBytes) + " bytes), not " + quotedWord(name));
  for (const DataFile& earlier : script.dataFiles)
    if (earlier.name == name) return refuse("a second data line for " + quotedWord(name));
  if (!takeEntries(1)) return false;
  data.name = name;
  data.size = static_cast<std::uint64_t>(size);
  script.dataFiles.push_back(std::move(data));
  return true;
}

// The time is read before the kind, so a misspelt first word such as "strat" is reported as a bad
// time.
bool ScriptReader::timed() {
  KeyEvent event{0, KeyEventKind::down, 0, {}, lineNumber};
  if (!parseTime(parts[0], event.timeUs))
    return refuse(quotedWord(parts[0]) + " is not a refresh number or a time in ms or us");
  if (parts.size() < 2)
    return refuse("an event needs a kind: down, up, bytes, close, calendar, check, ending or end");
  // Times are never negative, so 0 or more means an end line was read. Lines for the whole run do
  // not come through here and may still follow it.
  if (script.endUs >= 0) return refuse("a line after the end line");
  const std::string_view kind = parts[1];
  if (kind == "down" || kind == "up") {
    event.kind = kind == "down" ? KeyEventKind::down : KeyEventKind::up;
    if (parts.size() != 3) return refuse(std::string(kind) + " takes exactly one key");
    if (!parseKey(parts[2], event.code))
      return refuse(quotedWord(parts[2]) + " is not a key name or a code 1..255");
    if (!takeEntries(1)) return false;
  } else if (kind == "bytes") {
    event.kind = KeyEventKind::bytes;
    if (parts.size() < 3) return refuse("bytes needs at least one hex byte");
    // Each byte counts as an entry: "5 bytes 1C 9C" takes two. Asked before the reserve, so a
    // refused line allocates nothing for them.
    if (!takeEntries(static_cast<std::int64_t>(parts.size() - 2))) return false;
    event.bytes.reserve(parts.size() - 2);
    for (std::size_t i = 2; i < parts.size(); ++i) {
      std::int64_t value;
      if (!parseNumber(parts[i], 16, value) || value < 0 || value > 255)
        return refuse(quotedWord(parts[i]) + " is not a hex byte");
      event.bytes.push_back(static_cast<std::uint8_t>(value));
    }
  } else if (kind == "close") {
    event.kind = KeyEventKind::close;
    if (parts.size() != 2) return refuse("close takes nothing after it");
    if (!takeEntries(1)) return false;
  } else if (kind == "calendar") {
    std::int64_t seconds;
    if (parts.size() != 3 || !parseNumber(parts[2], 10, seconds) || seconds < 0 || seconds > 4'294'967'295)
      return refuse("calendar takes a number of seconds 0..4294967295");
    if (!takeEntries(1)) return false;
    // The values are kept in the order of the lines, without their times; the time of the line
    // counts only towards lastUs.
    script.calendar.push_back(seconds);
    script.lastUs = std::max(script.lastUs, event.timeUs);
    return true;
  } else if (kind == "check") {
    // A check belongs to a refresh's start, so its time is a refresh number.
    DisplayCheck check{0, false, 0, 0, lineNumber};
    // parseTime has already checked the range of this word; reading it again as a plain number
    // refuses the ms and us forms.
    if (!parseNumber(parts[0], 10, check.refresh)) return refuse("check takes a refresh number");
    if (parts.size() != 5 || (parts[2] != "13h" && parts[2] != "text") ||
        !parseCrc(parts[3], check.videoCrc) || !parseCrc(parts[4], check.dacCrc))
      return refuse("check takes the mode (13h or text) and two CRC-32 sums in hex");
    // Strictly rising, so a second check of the same refresh is refused, and the checks need no
    // sorting in finish.
    if (!script.checks.empty() && script.checks.back().refresh >= check.refresh)
      return refuse("checks go forward: refresh " + std::to_string(check.refresh) + " after " +
                    std::to_string(script.checks.back().refresh));
    if (!takeEntries(1)) return false;
    check.mode13h = parts[2] == "13h";
    script.checks.push_back(check);
    script.lastUs = std::max(script.lastUs, event.timeUs);
    return true;
  } else if (kind == "ending") {
    if (parts.size() != 2) return refuse("ending takes nothing after it");
    if (script.endingUs >= 0) return refuse("a second ending line");
    // Kept apart from the events. Unlike the end line, it does not stop later timed lines from
    // being accepted.
    script.endingUs = event.timeUs;
    script.lastUs = std::max(script.lastUs, event.timeUs);
    return true;
  } else if (kind == "end") {
    if (parts.size() != 2) return refuse("end takes nothing after it");
    script.endUs = event.timeUs;
    script.lastUs = std::max(script.lastUs, event.timeUs);
    return true;
  } else {
    return refuse("unknown event " + quotedWord(kind) +
                  "; expected down, up, bytes, close, calendar, check, ending or end");
  }
  // Down, up, bytes and close arrive here; the other kinds have returned. The largest time is kept
  // because the lines need not be in order of time.
  script.lastUs = std::max(script.lastUs, event.timeUs);
  script.events.push_back(std::move(event));
  return true;
}

}  // namespace

// Takes names alone, in any case; a numeric code gives -1 like any unknown word.
int keyCodeForName(const std::string& name) { return keyCodeFor(name); }

bool parseKeyScript(const std::string& text, KeyScript& script, std::string& error) {
  ScriptReader reader(script, error);
  const std::string_view all = text;
  for (std::size_t at = 0; at < all.size();) {
    const std::size_t newline = all.find('\n', at);
    const bool endsInNewline = newline != std::string_view::npos;
    const std::size_t end = endsInNewline ? newline : all.size();
    if (!reader.line(all.substr(at, end - at), endsInNewline)) return false;
    // Steps over the newline. After a last line without one this passes the end and stops the
    // loop, and a text that ends in a newline gets no extra empty line.
    at = end + 1;
  }
  reader.finish();
  return true;
}

// Leaves the stream open for the caller to close.
bool readKeyScript(std::FILE* stream, KeyScript& script, std::string& error) {
  ScriptReader reader(script, error);
  // Carries the start of a line from one block to the next, since a block can end in the middle of
  // a line.
  std::string line;
  line.reserve(keyScriptLineBytes + 1);
  char block[65536];
  std::size_t got;
  // Cleared so that an error left by earlier code is not reported as the cause of a failed read.
  errno = 0;
  while ((got = std::fread(block, 1, sizeof block, stream)) > 0) {
    const std::string_view read(block, got);
    for (std::size_t at = 0; at < read.size();) {
      const std::size_t newline = read.find('\n', at);
      const std::size_t end = newline == std::string_view::npos ? read.size() : newline;
      // Never more than the limit and one byte is kept: a longer line is
      // refused as soon as it is seen to be longer.
      if (line.size() + (end - at) > keyScriptLineBytes) return reader.lineTooLong();
      line.append(read.substr(at, end - at));
      // The rest of the block is now in line and waits for the next block to complete it.
      if (newline == std::string_view::npos) break;
      if (!reader.line(line, true)) return false;
      line.clear();
      at = newline + 1;
    }
  }
  // fread gives 0 at the end and on an error alike. Tested before the leftover is parsed, or a
  // line cut short by the error would be taken for the last one.
  if (std::ferror(stream) != 0) {
    error = std::string("cannot be read: ") + std::strerror(errno != 0 ? errno : EIO);
    return false;
  }
  // Empty here means that the input was empty or ended in a newline, so no line is left.
  if (!line.empty() && !reader.line(line, false)) return false;
  reader.finish();
  return true;
}

bool readKeyScript(const std::string& path, KeyScript& script, std::string& error) {
  std::string fault;
  std::FILE* stream = files::openForReading(path.c_str(), fault);
  if (stream == nullptr) {
    error = path + ": " + fault;
    return false;
  }
  const bool read = readKeyScript(stream, script, error);
  std::fclose(stream);
  if (!read) error = path + ": " + error;
  return read;
}

// Adds to the events already there and sorts them all together, the earlier ones first at equal
// times. On a refusal events is left as it was; the script's checks, version and other settings
// are dropped.
bool parseKeyScript(const std::string& text, std::vector<KeyEvent>& events, std::string& error) {
  KeyScript script;
  if (!parseKeyScript(text, script, error)) return false;
  events.insert(events.end(), script.events.begin(), script.events.end());
  std::stable_sort(events.begin(), events.end(),
                   [](const KeyEvent& a, const KeyEvent& b) { return a.timeUs < b.timeUs; });
  return true;
}

// Writes the form that wholeRun reads back, such as "start NAME 12,7". map must be one word
// without a '#', or the line would split differently when read.
std::string startLine(const std::string& map, int column, int row) {
  return "start " + map + " " + std::to_string(column) + "," + std::to_string(row) + "\n";
}

}  // namespace velmora
