#include "machines/window/window_machine.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <utility>

#include "machines/window/sdl_probe.h"
#include "machines/window/session_files.h"
#include "platform/frame_buffers.h"
#include "platform/keyboard.h"
#include "platform/palette.h"
#include "platform/process.h"
#include "platform/refresh_clock.h"
#include "platform/scancodes.h"

namespace velmora {

namespace {
// A busy poll of keyDown (the text box's wait for Space) gives the CPU back
// after this many polls in a row, until a key arrives or the next refresh.
constexpr int pollBurst = 100;
// A recording the player named that could not be written whole, whatever the
// game's own end: the runner's status for a failed output.
constexpr int outputStatus = 3;
}  // namespace

bool WindowMachine::prepare(const WindowSession& session, int& status) {
  KeyScript script;
  if (!openSessionFiles(session, script, recorder, sessionFiles, status)) return false;
  if (!session.resume) return true;
  replaying = true;
  // What changed since the recording was made is said before anything replays.
  const std::string changes = changesSinceRecording(script, session.version.c_str());
  for (std::size_t at = 0; at < changes.size();) {
    const std::size_t end = changes.find('\n', at);
    std::fprintf(stderr, "velmora: %s\n", changes.substr(at, end - at).c_str());
    at = end + 1;
  }
  resumeEndUs = cutForResume(script);
  resumed = ReplayCursor(std::move(script));
  return true;
}

void WindowMachine::start(Clock::time_point clockStart) {
  this->clockStart = clockStart;
  // A replay over by then never shows its progress.
  nextProgress = clockStart + std::chrono::milliseconds(300);
}

int WindowMachine::finish(int status) {
  // However the game ended (its own end, the close button, a fatal exit), the
  // recording ends here, whole; a resumed session that diverged left none.
  if (!recorder.isOpen()) return sessionFiles.named && recorder.failed() ? outputStatus : status;
  std::string error;
  const bool whole = recorder.finish(virtualClock.nowUs(), error);
  if (!whole && !recorder.faultSaid()) {
    // After the game's banner, which may not have ended its line.
    if (lineOpen) {
      std::fputc('\n', stdout);
      std::fflush(stdout);
      lineOpen = false;
    }
    std::fprintf(stderr, "velmora: %s; this session's recording is not whole\n", error.c_str());
  }
  // Only now is the new session's length known, the one thing that keeps a
  // long session from being pushed out by short ones.
  if (!sessionFiles.keptFolder.empty())
    sessions::prune(sessionFiles.keptFolder, sessions::kept, recorder.lastUs(),
                    {recorder.path(), sessionFiles.resumedPath});
  return whole || !sessionFiles.named ? status : outputStatus;
}

WindowMachine::Clock::time_point WindowMachine::refreshStart(std::int64_t refresh) const {
  return clockStart + std::chrono::nanoseconds(refreshStartNs(refresh));
}

// The first refresh boundary after now.
std::int64_t WindowMachine::refreshAfter(Clock::time_point now) const {
  const auto elapsed = std::chrono::duration_cast<std::chrono::nanoseconds>(now - clockStart).count();
  return static_cast<std::int64_t>(static_cast<__int128>(elapsed) * refreshPeriodDenominator /
                                   (refreshPeriodNumerator * 1000000000)) +
         1;
}

void WindowMachine::setDisplayMode(DisplayMode mode) {
  virtualMode = mode;
  link.wantMode(mode);
  if (mode == DisplayMode::mode13h && !replaying) publishFrame();
  link.wakeMain();
}

void WindowMachine::waitForRefresh() {
  if (!replaying) {
    if (displayDirty) publishFrame();
    pollsWithoutWait = 0;
    const auto now = Clock::now();
    // A late game skips to the next boundary instead of racing to catch up.
    std::int64_t next = refreshCount + 1;
    if (refreshStart(next) <= now) next = refreshAfter(now);
    link.sleepUntil(refreshStart(next));
    probe::refreshBoundary(next, refreshStart(next));
    refreshCount = next;
  }
  advanceVirtual(virtualClock.nextRefreshStart());
  answerClose();
}

void WindowMachine::pause(std::uint32_t milliseconds) {
  if (!replaying) {
    if (displayDirty) publishFrame();
    pollsWithoutWait = 0;
    if (milliseconds > 0) link.sleepUntil(Clock::now() + std::chrono::milliseconds(milliseconds));
  }
  advanceVirtual(virtualClock.afterPause(milliseconds));
  answerClose();
}

void WindowMachine::keyPolled() {
  if (!replaying) {
    if (displayDirty) publishFrame();
    if (++pollsWithoutWait >= pollBurst) {
      pollsWithoutWait = 0;
      // Nothing the loop can see changes before a key or a refresh. A key that
      // came after the last poll read the keys is not slept past.
      link.sleepUntilKey(refreshStart(refreshAfter(Clock::now())), polledKeySerial);
    }
    polledKeySerial = link.keysArrived();
  }
  advanceVirtual(virtualClock.afterPoll());
  answerClose();
}

void WindowMachine::framePresented() {
  displayDirty = true;
  sums.touched();
  if (!replaying) publishFrame();
}

void WindowMachine::publishFrame() {
  displayDirty = false;
  link.publish(videoMemory, dacEntries);
}

// Keys and the close button reach the game only in a call that moved the
// virtual clock: a replay meets them in the same call, where a call that left
// the clock standing would hand them to the one before.
void WindowMachine::answerClose() {
  if (!advanced || !link.closeWanted()) return;
  if (!closeAnswered) recorder.close(virtualClock.nowUs());
  closeAnswered = true;
  closeRequested();
}

void WindowMachine::advanceVirtual(std::int64_t targetUs) {
  advanced = targetUs > virtualClock.nowUs();
  virtualClock.advanceTo(targetUs, *this);
  if (!advanced) return;
  if (!replaying) {
    deliverQueuedKeys();
  } else if (virtualClock.nowUs() >= resumeEndUs) {
    handOver();
  }
}

// Emptied at the hand-over: the player's keys come from the queue.
std::int64_t WindowMachine::nextUs() const { return resumed.nextUs(); }

void WindowMachine::happen() {
  const KeyEvent* due = resumed.takeDue(virtualClock.nowUs());
  if (due == nullptr) return;
  const KeyEvent& event = *due;
  switch (event.kind) {
    case KeyEventKind::down:
    case KeyEventKind::up: {
      const ScancodeBytes bytes =
          event.kind == KeyEventKind::down ? pressBytes(event.code) : releaseBytes(event.code);
      deliverBytes(bytes.bytes, bytes.count);
      break;
    }
    case KeyEventKind::bytes:
      deliverBytes(event.bytes.data(), static_cast<int>(event.bytes.size()));
      break;
    case KeyEventKind::close:
      break;  // the player resumes to play on
  }
}

// The display sums at every refresh, as the runner's trace takes them.
void WindowMachine::beginRefresh(std::int64_t refresh) {
  if (!recorder.isOpen() && !replaying) return;
  sums.update();
  // Recorded first: a recording that diverged shows what this build showed.
  if (refresh % checkEveryRefreshes == 0)
    recorder.check(refresh, virtualMode == DisplayMode::mode13h, sums.video(), sums.dac());
  // A resumed recording that no longer matches what this build plays is not
  // played on into nonsense.
  if (replaying && refresh % 16 == 0) showReplayProgress();
  if (!replaying || !resumed.diverges(refresh, virtualMode == DisplayMode::mode13h, sums)) return;
  // A replay that went wrong is no session of the player's.
  recorder.discard();
  std::fprintf(stderr, "velmora: the resumed session diverged at %s\n", resumed.divergence());
  endProcess(divergedStatus);
}

void WindowMachine::deliverBytes(const std::uint8_t* bytes, int count) {
  recorder.bytes(virtualClock.nowUs(), bytes, count);
  for (int i = 0; i < count; ++i)
    if (bytes[i] < 0x80) {
      lastMakeUs = virtualClock.nowUs();
      break;
    }
  // Before the game's handler is installed the bytes go to the system's one.
  if (!keyboardInstalled()) return;
  for (int i = 0; i < count; ++i) keyboardInterrupt(bytes[i]);
}

void WindowMachine::deliverQueuedKeys() { deliverBytes(takenBytes, link.takeKeys(takenBytes)); }

// The recording's end: from here the player plays, on a real clock that
// carries the refresh count on.
void WindowMachine::handOver() {
  recorder.publish();
  replaying = false;
  resumed = ReplayCursor{};
  // Keys pressed while the recording ran were never the game's; keys the
  // recording left held are not the player's.
  link.takeKeys(takenBytes);
  for (int code = 1; code < 256; ++code) {
    if (!keyboardInstalled() || KeyTable[code].load(std::memory_order_relaxed) == 0) continue;
    const ScancodeBytes release = releaseBytes(static_cast<std::uint8_t>(code));
    deliverBytes(release.bytes, release.count);
  }
  clockStart = Clock::now() - std::chrono::nanoseconds(refreshStartNs(virtualClock.refresh()));
  refreshCount = virtualClock.refresh();
  pollsWithoutWait = 0;
  polledKeySerial = link.keysArrived();
  link.showProgress(-1);
  publishFrame();
}

// The game's frame as the replay reached it, with a bar along its foot drawn
// in the palette's lightest and darkest colours, a few times a second.
void WindowMachine::showReplayProgress() {
  const Clock::time_point now = Clock::now();
  if (now < nextProgress) return;
  nextProgress = now + std::chrono::milliseconds(40);
  if (virtualMode == DisplayMode::mode13h)
    std::memcpy(progressFrame, videoMemory, screenBytes);
  else
    std::memset(progressFrame, 0, screenBytes);
  int light = 0, dark = 0, lightest = -1, darkest = 4 * 64;
  for (int entry = 0; entry < 256; ++entry) {
    const int sum = dacEntries[3 * entry] + dacEntries[3 * entry + 1] + dacEntries[3 * entry + 2];
    if (sum > lightest) lightest = sum, light = entry;
    if (sum < darkest) darkest = sum, dark = entry;
  }
  const std::int64_t reached = std::min(virtualClock.nowUs(), resumeEndUs);
  const int percent = resumeEndUs > 0 ? static_cast<int>(reached * 100 / resumeEndUs) : 100;
  constexpr int left = 60, width = 200, top = 186, height = 8;
  for (int y = top; y < top + height; ++y)
    for (int x = left; x < left + width; ++x) {
      const bool border = y == top || y == top + height - 1 || x == left || x == left + width - 1;
      const bool done = (x - left) * 100 < percent * width;
      progressFrame[y * screenWidth + x] = static_cast<std::uint8_t>(border || done ? light : dark);
    }
  link.publish(progressFrame, dacEntries);
  link.showProgress(percent);
}

void WindowMachine::dataFileOpening(const char* name, const char* path) {
  if (!recorder.isOpen() || !notedData.first(name)) return;
  DataDigest digest;
  if (digestFile(path, digest)) recorder.data(name, digest.size, digest.crc);
}

// A replay gets here only from a recording made before sessions noted their
// ending: its new recording notes it, so that one resumes short of it.
void WindowMachine::endingBegins() {
  if (lastMakeUs >= 0) recorder.ending(lastMakeUs);
}

std::int64_t WindowMachine::calendarSeconds() {
  std::int64_t seconds = static_cast<std::int64_t>(std::time(nullptr));
  if (replaying) resumed.nextCalendar(seconds);
  recorder.calendar(virtualClock.nowUs(), seconds);
  return seconds;
}

void* WindowMachine::allocate(std::size_t bytes) { return std::malloc(bytes); }

void WindowMachine::release(void* block) { std::free(block); }

void WindowMachine::consoleWrite(const char* text, std::size_t length) {
  if (length > 0) lineOpen = text[length - 1] != '\n';
  std::fwrite(text, 1, length, stdout);
  std::fflush(stdout);
}

}  // namespace velmora
