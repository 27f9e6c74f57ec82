#include "sessions/key_script.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <sstream>

#include "platform/keyboard.h"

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

bool equalsIgnoringCase(const std::string& a, const char* b) {
  std::size_t i = 0;
  for (; i < a.size() && b[i] != '\0'; ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return i == a.size() && b[i] == '\0';
}

bool parseNumber(const std::string& word, int base, std::int64_t& value) {
  const char* first = word.data();
  const char* last = word.data() + word.size();
  if (base == 16 && word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X')) first += 2;
  auto [end, fault] = std::from_chars(first, last, value, base);
  return fault == std::errc() && end == last && first != last;
}

constexpr std::int64_t lastTimeMs = 1'000'000'000;

bool parseTime(const std::string& word, std::int64_t& timeUs) {
  std::int64_t value;
  auto suffixed = [&](const char* suffix) {
    return word.size() > 2 && word.compare(word.size() - 2, 2, suffix) == 0;
  };
  if (suffixed("ms") || suffixed("us")) {
    const bool micro = suffixed("us");
    const std::int64_t last = micro ? lastTimeMs * 1000 : lastTimeMs;
    if (!parseNumber(word.substr(0, word.size() - 2), 10, value) || value < 0 || value > last) return false;
    timeUs = micro ? value : value * 1000;
    return true;
  }
  if (!parseNumber(word, 10, value) || value < 0 || value > lastTimeMs) return false;
  timeUs = refreshStartUs(value);
  return true;
}

bool parseKey(const std::string& word, std::uint8_t& code) {
  const int named = keyCodeForName(word);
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

// A byte no script is written with: it would vanish from a message or cut it
// short (a NUL), so it is named by its place. Tabs and the line breaks of
// every system are white space.
bool findHiddenByte(const std::string& line, std::string& fault) {
  for (std::size_t column = 0; column < line.size(); ++column) {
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
constexpr char byteOrderMark[] = "\xEF\xBB\xBF";

}  // namespace

int keyCodeForName(const std::string& name) {
  for (const KeyName& entry : keyNames)
    if (equalsIgnoringCase(name, entry.name)) return entry.code;
  return -1;
}

bool parseKeyScript(const std::string& text, KeyScript& script, std::string& error) {
  script = KeyScript{};
  // A byte order mark is no part of the first line.
  std::istringstream lines(text.compare(0, 3, byteOrderMark) == 0 ? text.substr(3) : text);
  std::string line;
  int lineNumber = 0;
  while (std::getline(lines, line)) {
    ++lineNumber;
    std::string hidden;
    if (findHiddenByte(line, hidden)) {
      error = "line " + std::to_string(lineNumber) + ": " + hidden;
      return false;
    }
    line = line.substr(0, line.find('#'));
    std::istringstream words(line);
    std::vector<std::string> parts;
    for (std::string word; words >> word;) parts.push_back(word);
    if (parts.empty()) continue;

    auto refuse = [&](const std::string& fault) {
      error = "line " + std::to_string(lineNumber) + ": " + fault;
      return false;
    };
    // The lines without a time describe the whole run.
    if (parts[0] == "repeat") {
      if (parts.size() != 2 || parts[1] != "off") return refuse("repeat takes only 'off'");
      script.keyRepeat = false;
      continue;
    }
    if (parts[0] == "version" && parts.size() == 2) {
      script.version = parts[1];
      continue;
    }
    if (parts[0] == "data" && parts.size() == 4) {
      std::int64_t size, crc;
      parseNumber(parts[2], 10, size);
      parseNumber(parts[3], 16, crc);
      script.dataFiles.push_back(
          {parts[1], static_cast<std::uint64_t>(size), static_cast<std::uint32_t>(crc)});
      continue;
    }
    if (parts[0] == "start") {
      if (script.hasStart) return refuse("a second start line");
      std::int64_t column, row;
      const std::size_t comma = parts.size() == 3 ? parts[2].find(',') : std::string::npos;
      if (comma == std::string::npos || !parseNumber(parts[2].substr(0, comma), 10, column) ||
          !parseNumber(parts[2].substr(comma + 1), 10, row) || column < 0 || row < 0 || column > 32767 ||
          row > 32767)
        return refuse("start takes a map's name and a cell COLUMN,ROW");
      script.hasStart = true;
      script.startMap = parts[1];
      script.startColumn = static_cast<int>(column);
      script.startRow = static_cast<int>(row);
      script.startLine = lineNumber;
      continue;
    }

    KeyEvent event{0, KeyEventKind::down, 0, {}, lineNumber};
    if (!parseTime(parts[0], event.timeUs))
      return refuse("'" + parts[0] + "' is not a refresh number or a time in ms or us");
    if (parts.size() < 2)
      return refuse("an event needs a kind: down, up, bytes, close, calendar, check or end");
    if (script.endUs >= 0) return refuse("a line after the end line");
    script.lastUs = std::max(script.lastUs, event.timeUs);
    const std::string& kind = parts[1];
    if (kind == "down" || kind == "up") {
      event.kind = kind == "down" ? KeyEventKind::down : KeyEventKind::up;
      if (parts.size() != 3) return refuse(kind + " takes exactly one key");
      if (!parseKey(parts[2], event.code))
        return refuse("'" + parts[2] + "' is not a key name or a code 1..255");
    } else if (kind == "bytes") {
      event.kind = KeyEventKind::bytes;
      if (parts.size() < 3) return refuse("bytes needs at least one hex byte");
      for (std::size_t i = 2; i < parts.size(); ++i) {
        std::int64_t value;
        if (!parseNumber(parts[i], 16, value) || value < 0 || value > 255)
          return refuse("'" + parts[i] + "' is not a hex byte");
        event.bytes.push_back(static_cast<std::uint8_t>(value));
      }
    } else if (kind == "close") {
      event.kind = KeyEventKind::close;
      if (parts.size() != 2) return refuse("close takes nothing after it");
    } else if (kind == "calendar") {
      std::int64_t seconds;
      if (parts.size() != 3 || !parseNumber(parts[2], 10, seconds) || seconds < 0 || seconds > 4'294'967'295)
        return refuse("calendar takes a number of seconds 0..4294967295");
      script.calendar.push_back(seconds);
      continue;
    } else if (kind == "check") {
      // A check belongs to a refresh's start, so its time is a refresh number.
      DisplayCheck check{0, false, 0, 0, lineNumber};
      std::int64_t video, dac;
      if (!parseNumber(parts[0], 10, check.refresh)) return refuse("check takes a refresh number");
      if (parts.size() != 5 || (parts[2] != "13h" && parts[2] != "text") || parts[3].size() > 8 ||
          parts[4].size() > 8 || !parseNumber(parts[3], 16, video) || !parseNumber(parts[4], 16, dac))
        return refuse("check takes the mode (13h or text) and two CRC-32 sums in hex");
      if (!script.checks.empty() && script.checks.back().refresh >= check.refresh)
        return refuse("checks go forward: refresh " + parts[0] + " after " +
                      std::to_string(script.checks.back().refresh));
      check.mode13h = parts[2] == "13h";
      check.videoCrc = static_cast<std::uint32_t>(video);
      check.dacCrc = static_cast<std::uint32_t>(dac);
      script.checks.push_back(check);
      continue;
    } else if (kind == "ending") {
      script.endingUs = event.timeUs;
      continue;
    } else if (kind == "end") {
      if (parts.size() != 2) return refuse("end takes nothing after it");
      script.endUs = event.timeUs;
      continue;
    } else {
      return refuse("unknown event '" + kind + "'; expected down, up, bytes, close, calendar, check or end");
    }
    script.events.push_back(std::move(event));
  }
  std::stable_sort(script.events.begin(), script.events.end(),
                   [](const KeyEvent& a, const KeyEvent& b) { return a.timeUs < b.timeUs; });
  return true;
}

bool parseKeyScript(const std::string& text, std::vector<KeyEvent>& events, std::string& error) {
  KeyScript script;
  if (!parseKeyScript(text, script, error)) return false;
  events.insert(events.end(), script.events.begin(), script.events.end());
  std::stable_sort(events.begin(), events.end(),
                   [](const KeyEvent& a, const KeyEvent& b) { return a.timeUs < b.timeUs; });
  return true;
}

std::string startLine(const std::string& map, int column, int row) {
  return "start " + map + " " + std::to_string(column) + "," + std::to_string(row) + "\n";
}

}  // namespace velmora
