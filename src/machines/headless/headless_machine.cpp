#include "machines/headless/headless_machine.h"

#include <algorithm>
#include <cinttypes>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "pictures/png_writer.h"
#include "platform/frame_buffers.h"
#include "platform/keyboard.h"
#include "platform/palette.h"
#include "platform/process.h"
#include "platform/refresh_clock.h"
#include "platform/scancodes.h"

namespace velmora {

namespace {
// A PC keyboard's default typematic: half a second, then 10.9 repeats a second.
constexpr std::int64_t repeatDelayUs = 500000;
constexpr std::int64_t repeatPeriodUs = 91743;
constexpr std::size_t blockHeader = 16;
}  // namespace

namespace {
KeyScript replayed(HeadlessOptions& options) {
  KeyScript script;
  script.events = std::move(options.events);
  script.calendar = std::move(options.calendar);
  script.checks = std::move(options.checks);
  return script;
}
}  // namespace

HeadlessMachine::HeadlessMachine(HeadlessOptions givenOptions)
    : options(std::move(givenOptions)), script(replayed(options)), lastFrame(screenBytes), lastDac(768) {}

HeadlessMachine::~HeadlessMachine() = default;

bool HeadlessMachine::open(std::string& error) {
  // A snapshot that could never be written is refused now, not after the run.
  std::vector<const std::string*> snapPaths;
  for (const auto& snap : options.snaps) snapPaths.push_back(&snap.path);
  if (!options.snapLastPath.empty()) snapPaths.push_back(&options.snapLastPath);
  for (const std::string* path : snapPaths) {
    files::OutputFile probe;
    if (!probe.open(*path, error)) return false;
  }
  if (!options.tracePath.empty()) {
    if (!trace.open(options.tracePath, error)) return false;
    std::setvbuf(trace.stream(), nullptr, _IOFBF, 1 << 20);
    trace.write("refresh,time_us,waited,mode,video_crc32,dac_crc32,keys\n");
  }
  if (!options.gifPath.empty() && !gif.open(options.gifPath, error)) return false;
  // Refresh 0 begins as the program starts: its keys are down before the
  // game looks. A close waits in the queue for the game's first wait, when
  // the game listens for it, as a window's close button does.
  for (const KeyEvent* event = script.peekDue(0); event && event->kind != KeyEventKind::close;
       event = script.peekDue(0))
    deliver(*script.takeDue(0));
  captureRow(pending, 0);
  rowPending = true;
  return true;
}

bool HeadlessMachine::finish(std::string& error) {
  if (!stopped) {
    // The program ended by itself: what it left on the display (text mode,
    // after a normal or fatal end) shows from the next refresh.
    if (rowPending) writeRow(pending);
    writeSnapsFor(currentRefresh);
    ++currentRefresh;
    captureRow(pending, currentRefresh);
    rowPending = true;
  }
  if (rowPending) writeRow(pending);
  rowPending = false;
  writeSnapsFor(currentRefresh);
  for (const auto& snap : options.snaps)
    if (snap.refresh > currentRefresh)
      outputErrors.push_back(snap.path + ": refresh " + std::to_string(snap.refresh) +
                             " never came; the run ended at refresh " + std::to_string(currentRefresh));
  if (!options.snapLastPath.empty()) writeSnap(options.snapLastPath, true);
  if (gif.isOpen()) {
    std::string gifError;
    if (!gif.finish(refreshStartUs(currentRefresh + 1), gifError)) outputErrors.push_back(gifError);
  }
  if (trace.isOpen()) {
    std::string traceError;
    if (!trace.commit(traceError)) outputErrors.push_back(traceError);
  }
  if (outputErrors.empty()) return true;
  error.clear();
  for (const auto& fault : outputErrors) error += fault + "\n";
  return false;
}

void HeadlessMachine::setDisplayMode(DisplayMode newMode) {
  if (mode == DisplayMode::mode13h && newMode == DisplayMode::text) {
    std::memcpy(lastFrame.data(), videoMemory, screenBytes);
    std::memcpy(lastDac.data(), dacEntries, 768);
    haveLastFrame = true;
  }
  mode = newMode;
}

void HeadlessMachine::waitForRefresh() {
  advanceTo(clock.nextRefreshStart());
  pending.waited = true;
}

void HeadlessMachine::pause(std::uint32_t milliseconds) { advanceTo(clock.afterPause(milliseconds)); }

void HeadlessMachine::keyPolled() { advanceTo(clock.afterPoll()); }

std::int64_t HeadlessMachine::calendarSeconds() {
  std::int64_t seconds;
  if (script.nextCalendar(seconds)) return seconds;
  return options.seed + clock.nowUs() / 1000000;
}

void* HeadlessMachine::allocate(std::size_t bytes) {
  if (options.memoryBytes >= 0 && memoryUsed + static_cast<std::int64_t>(bytes) > options.memoryBytes)
    return nullptr;
  auto* block = static_cast<std::uint8_t*>(std::malloc(bytes + blockHeader));
  if (block == nullptr) return nullptr;
  std::memcpy(block, &bytes, sizeof bytes);
  memoryUsed += static_cast<std::int64_t>(bytes);
  return block + blockHeader;
}

void HeadlessMachine::release(void* block) {
  if (block == nullptr) return;
  auto* start = static_cast<std::uint8_t*>(block) - blockHeader;
  std::size_t bytes;
  std::memcpy(&bytes, start, sizeof bytes);
  memoryUsed -= static_cast<std::int64_t>(bytes);
  std::free(start);
}

void HeadlessMachine::consoleWrite(const char* text, std::size_t length) {
  consoleText.append(text, length);
  if (options.echoConsole) {
    std::fwrite(text, 1, length, stdout);
    std::fflush(stdout);
  }
}

std::int64_t HeadlessMachine::nextUs() const {
  const std::int64_t repeat = repeatCode >= 0 ? nextRepeatUs : INT64_MAX;
  return std::min(script.nextUs(), repeat);
}

// A key event before a repeat due at the same time.
void HeadlessMachine::happen() {
  if (const KeyEvent* event = script.takeDue(clock.nowUs())) {
    deliver(*event);
  } else {
    repeatHeldKey();
  }
}

void HeadlessMachine::beginRefresh(std::int64_t refresh) {
  if (rowPending) writeRow(pending);
  rowPending = false;
  writeSnapsFor(refresh - 1);
  if (refresh >= options.maxRefreshes) {
    currentRefresh = refresh - 1;
    stopped = true;
    std::fprintf(stderr, "headless: stopped after %" PRId64 " refreshes\n", refresh);
    endProcess(stoppedStatus);
  }
  currentRefresh = refresh;
  captureRow(pending, refresh);
  rowPending = true;
  // A recording's check against the display this run shows at the same refresh.
  if (!script.diverges(refresh, mode == DisplayMode::mode13h, sums)) return;
  stopped = true;
  endProcess(divergedStatus);
}

void HeadlessMachine::deliverBytes(const std::uint8_t* bytes, int count) {
  // Before the game's handler is installed the bytes go to the system's one.
  if (!keyboardInstalled()) return;
  for (int i = 0; i < count; ++i) keyboardInterrupt(bytes[i]);
}

void HeadlessMachine::deliver(const KeyEvent& event) {
  switch (event.kind) {
    case KeyEventKind::down: {
      const ScancodeBytes press = pressBytes(event.code);
      deliverBytes(press.bytes, press.count);
      if (options.keyRepeat) {
        repeatCode = event.code;
        nextRepeatUs = clock.nowUs() + repeatDelayUs;
      }
      break;
    }
    case KeyEventKind::up: {
      const ScancodeBytes release = releaseBytes(event.code);
      deliverBytes(release.bytes, release.count);
      if (repeatCode == event.code) repeatCode = -1;
      break;
    }
    case KeyEventKind::bytes:
      deliverBytes(event.bytes.data(), static_cast<int>(event.bytes.size()));
      break;
    case KeyEventKind::close:
      closeRequested();
      break;
  }
}

void HeadlessMachine::repeatHeldKey() {
  const ScancodeBytes press = pressBytes(static_cast<std::uint8_t>(repeatCode));
  deliverBytes(press.bytes, press.count);
  nextRepeatUs += repeatPeriodUs;
}

void HeadlessMachine::captureRow(TraceRow& row, std::int64_t refresh) {
  row.refresh = refresh;
  row.timeUs = refreshStartUs(refresh);
  row.waited = false;
  row.mode = mode;
  if (trace.isOpen() || script.hasChecks()) {
    sums.update();
    row.videoCrc = sums.video();
    row.dacCrc = sums.dac();
  }
  row.keyCount = 0;
  for (int code = 0; code < 256; ++code)
    if (KeyTable[code].load(std::memory_order_relaxed))
      row.keys[row.keyCount++] = static_cast<std::uint8_t>(code);
}

void HeadlessMachine::writeRow(const TraceRow& row) {
  // A disk that filled up fails every later write the same way; the first
  // failure is what the run reports.
  if (!trace.good()) return;
  char line[96 + 4 * 256];  // every key held: 913 characters
  int length = std::snprintf(line, sizeof line, "%" PRId64 ",%" PRId64 ",%d,%s,%08x,%08x,", row.refresh,
                             row.timeUs, row.waited ? 1 : 0,
                             row.mode == DisplayMode::mode13h ? "13h" : "text", row.videoCrc, row.dacCrc);
  for (int i = 0; i < row.keyCount; ++i)
    length += std::snprintf(line + length, sizeof line - length, i ? "+%d" : "%d", row.keys[i]);
  line[length++] = '\n';
  trace.write(line, static_cast<std::size_t>(length));
}

void HeadlessMachine::writeSnapsFor(std::int64_t refresh) {
  recordGif(refresh);
  if (refresh <= snapsWrittenFor) return;
  snapsWrittenFor = refresh;
  for (const auto& snap : options.snaps)
    if (snap.refresh == refresh) writeSnap(snap.path, false);
}

// A snapshot shows the frame as it stood at the end of its refresh: what the
// game presented right after that refresh began. In text mode it is black,
// except that the last snapshot shows the last frame of mode 13h.
bool HeadlessMachine::writeSnap(const std::string& path, bool lastShown) {
  static const std::uint8_t black[screenBytes] = {};
  const std::uint8_t* frame = black;
  const std::uint8_t* dac = dacEntries;
  if (mode == DisplayMode::mode13h) {
    frame = videoMemory;
  } else if (lastShown && haveLastFrame) {
    frame = lastFrame.data();
    dac = lastDac.data();
  }
  std::string error;
  if (!writeFramePng(path, frame, dac, error)) {
    outputErrors.push_back(error);
    return false;
  }
  return true;
}

// A GIF sample is the frame as it stood at the end of its refresh, shown from
// the refresh's start, like a snapshot.
void HeadlessMachine::recordGif(std::int64_t refresh) {
  if (!gif.isOpen() || refresh <= gifRecordedFor) return;
  gifRecordedFor = refresh;
  if (refresh < options.gifFrom || (refresh - options.gifFrom) % options.gifStep != 0) return;
  static const std::uint8_t black[screenBytes] = {};
  const std::uint8_t* frame = mode == DisplayMode::mode13h ? videoMemory : black;
  // A failed write stops the recording; finish() reports it once.
  gif.addFrame(frame, dacEntries, refreshStartUs(refresh));
}

}  // namespace velmora
