// Key scripts and window recordings as the runner and the window read them:
// one input is a whole file. Both readers, the whole text and the stream,
// must give the same script or the same refusal; a refusal is one bounded
// line; a script that reads is in order, and written back out it reads the
// same again, its start line too.
#include <stdio.h>

#include <algorithm>
#include <cinttypes>
#include <string>

#include "sessions/key_script.h"
#include "targets.h"

namespace velmora::fuzz {

namespace {

// The longest refusal: "line N: " and a fixed text around one quoted word.
constexpr std::size_t longestRefusal = 320;

bool sameScript(const KeyScript& a, const KeyScript& b, bool sameLines) {
  if (a.events.size() != b.events.size() || a.checks.size() != b.checks.size()) return false;
  for (std::size_t i = 0; i < a.events.size(); ++i) {
    const KeyEvent &x = a.events[i], &y = b.events[i];
    if (x.timeUs != y.timeUs || x.kind != y.kind || x.bytes != y.bytes || (sameLines && x.line != y.line))
      return false;
    if ((x.kind == KeyEventKind::down || x.kind == KeyEventKind::up) && x.code != y.code) return false;
  }
  for (std::size_t i = 0; i < a.checks.size(); ++i) {
    const DisplayCheck &x = a.checks[i], &y = b.checks[i];
    if (x.refresh != y.refresh || x.mode13h != y.mode13h || x.videoCrc != y.videoCrc ||
        x.dacCrc != y.dacCrc || (sameLines && x.line != y.line))
      return false;
  }
  if (a.dataFiles.size() != b.dataFiles.size()) return false;
  for (std::size_t i = 0; i < a.dataFiles.size(); ++i)
    if (a.dataFiles[i].name != b.dataFiles[i].name || a.dataFiles[i].size != b.dataFiles[i].size ||
        a.dataFiles[i].crc != b.dataFiles[i].crc)
      return false;
  // lastUs only where the lines are the same: a calendar line's own time is
  // not kept, so a script written back cannot carry it.
  return a.keyRepeat == b.keyRepeat && a.calendar == b.calendar && a.hasStart == b.hasStart &&
         a.startMap == b.startMap && a.startColumn == b.startColumn && a.startRow == b.startRow &&
         a.version == b.version && a.endingUs == b.endingUs && a.endUs == b.endUs &&
         (!sameLines || a.lastUs == b.lastUs);
}

// A time as a script can say it: in us up to their limit, past it only as
// the refresh number whose start it is. False for neither.
bool timeWord(std::int64_t timeUs, char* word, std::size_t size) {
  if (timeUs <= 1'000'000'000'000) return std::snprintf(word, size, "%" PRId64 "us", timeUs) > 0;
  std::int64_t low = 0, high = 1'000'000'000;
  while (low < high) {
    const std::int64_t middle = low + (high - low) / 2;
    if (refreshStartUs(middle) < timeUs)
      low = middle + 1;
    else
      high = middle;
  }
  return refreshStartUs(low) == timeUs && std::snprintf(word, size, "%" PRId64, low) > 0;
}

// The script as a recorder would write it; false when a line would be longer
// than a script may hold (a refresh number becomes a longer time in us) or a
// time cannot be said.
bool writtenBack(const KeyScript& script, std::string& text) {
  char line[keyScriptLineBytes * 2];
  auto add = [&](int length) {
    if (length < 0 || static_cast<std::size_t>(length) > keyScriptLineBytes) return false;
    text.append(line, static_cast<std::size_t>(length));
    text += '\n';
    return true;
  };
  text.clear();
  if (!script.version.empty() &&
      !add(std::snprintf(line, sizeof line, "version %.*s", 4000, script.version.c_str())))
    return false;
  for (const DataFile& data : script.dataFiles)
    add(std::snprintf(line, sizeof line, "data %s %" PRIu64 " %" PRIx32, data.name.c_str(), data.size,
                      data.crc));
  if (!script.keyRepeat) text += "repeat off\n";
  if (script.hasStart) text += startLine(script.startMap, script.startColumn, script.startRow);
  for (std::int64_t seconds : script.calendar)
    add(std::snprintf(line, sizeof line, "0us calendar %" PRId64, seconds));
  for (const DisplayCheck& check : script.checks)
    add(std::snprintf(line, sizeof line, "%" PRId64 " check %s %" PRIx32 " %" PRIx32, check.refresh,
                      check.mode13h ? "13h" : "text", check.videoCrc, check.dacCrc));
  char time[32];
  for (const KeyEvent& event : script.events) {
    if (!timeWord(event.timeUs, time, sizeof time)) return false;
    int length = std::snprintf(line, sizeof line, "%s ", time);
    switch (event.kind) {
      case KeyEventKind::down:
      case KeyEventKind::up:
        length += std::snprintf(line + length, sizeof line - length, "%s %u",
                                event.kind == KeyEventKind::down ? "down" : "up", event.code);
        break;
      case KeyEventKind::close:
        length += std::snprintf(line + length, sizeof line - length, "close");
        break;
      case KeyEventKind::bytes:
        length += std::snprintf(line + length, sizeof line - length, "bytes");
        // One digit where one does: never longer than the line it came from.
        for (std::uint8_t byte : event.bytes) {
          if (static_cast<std::size_t>(length) + 4 > sizeof line) return false;
          length += std::snprintf(line + length, sizeof line - length, " %x", byte);
        }
        break;
    }
    if (!add(length)) return false;
  }
  if (script.endingUs >= 0) {
    if (!timeWord(script.endingUs, time, sizeof time)) return false;
    add(std::snprintf(line, sizeof line, "%s ending", time));
  }
  if (script.endUs >= 0) {
    if (!timeWord(script.endUs, time, sizeof time)) return false;
    add(std::snprintf(line, sizeof line, "%s end", time));
  }
  return true;
}

void checkInOrder(const KeyScript& script) {
  for (std::size_t i = 1; i < script.events.size(); ++i) {
    const KeyEvent &before = script.events[i - 1], &after = script.events[i];
    if (after.timeUs < before.timeUs) brokenPromise("events out of time order");
    if (after.timeUs == before.timeUs && after.line <= before.line)
      brokenPromise("events at one time out of file order");
  }
  for (std::size_t i = 1; i < script.checks.size(); ++i)
    if (script.checks[i].refresh <= script.checks[i - 1].refresh)
      brokenPromise("checks not strictly forward");
  std::int64_t latest = std::max(script.endUs, script.endingUs);
  for (const KeyEvent& event : script.events) latest = std::max(latest, event.timeUs);
  for (const DisplayCheck& check : script.checks) latest = std::max(latest, refreshStartUs(check.refresh));
  if (script.lastUs < latest) brokenPromise("lastUs before a time a line names");
  std::int64_t entries =
      static_cast<std::int64_t>(script.checks.size() + script.calendar.size() + script.dataFiles.size());
  for (const KeyEvent& event : script.events)
    entries += event.kind == KeyEventKind::bytes ? static_cast<std::int64_t>(event.bytes.size()) : 1;
  if (entries > keyScriptMostEntries) brokenPromise("more entries than a script holds");
}

void checkStartLine(const KeyScript& script) {
  if (!script.hasStart) return;
  KeyScript again;
  std::string error;
  if (!parseKeyScript(startLine(script.startMap, script.startColumn, script.startRow), again, error))
    brokenPromise("the start line written back is refused: " + error);
  if (!again.hasStart || again.startMap != script.startMap || again.startColumn != script.startColumn ||
      again.startRow != script.startRow)
    brokenPromise("the start line written back reads as another start");
}

}  // namespace

Outcome runRecording(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  KeyScript whole;
  std::string error;
  const bool parsed = parseKeyScript(text, whole, error);

  // A stream over a copy: fmemopen may write a NUL at its end.
  std::string copy = text;
  copy.push_back('\0');
  std::FILE* stream = ::fmemopen(copy.data(), size, "rb");
  if (stream == nullptr && size > 0) brokenPromise("fmemopen refused the input");
  KeyScript streamed;
  std::string streamError;
  const bool streamParsed = stream == nullptr ? parseKeyScript("", streamed, streamError)
                                              : readKeyScript(stream, streamed, streamError);
  if (stream != nullptr) std::fclose(stream);
  if (streamParsed != parsed || streamError != error)
    brokenPromise("the stream reader disagrees: " + streamError);
  if (parsed && !sameScript(whole, streamed, true)) brokenPromise("the stream reader reads another script");

  if (!parsed) {
    if (error.find('\n') != std::string::npos) brokenPromise("a refusal of more than one line");
    if (error.size() > longestRefusal)
      brokenPromise("a refusal of " + std::to_string(error.size()) + " bytes");
    if (error.rfind("line ", 0) != 0) brokenPromise("a refusal without its line: " + error);
    return parserOutcome(true, error);
  }
  checkInOrder(whole);
  checkStartLine(whole);
  std::string written;
  if (writtenBack(whole, written)) {
    KeyScript again;
    if (!parseKeyScript(written, again, error)) brokenPromise("the script written back is refused: " + error);
    if (!sameScript(whole, again, false)) brokenPromise("the script written back reads as another");
  }
  return parserOutcome(false, "");
}

}  // namespace velmora::fuzz
