#include "machines/web/web_machine.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/dac_to_rgb.h"
#include "platform/keyboard.h"
#include "platform/palette.h"
#include "platform/refresh_clock.h"
#include "platform/scancodes.h"

// The page's script (web/velmora_page.js) puts these on Module.
// clang-format off
EM_JS(void, pageShowMode, (int mode13h), { Module.showMode(mode13h !== 0); });
EM_JS(void, pageConsoleWrite, (const char* text, int length), {
  Module.consoleWrite(UTF8ToString(text, length));
});
EM_JS(void, pageGameEnded, (int status), { Module.gameEnded(status); });
// clang-format on

namespace velmora {

namespace {
// A busy poll of keyDown (the text box's wait for Space) gives the page its
// turn after this many polls in a row, so that key events can come in.
constexpr int pollBurst = 100;
// A browser timer may fire a little before its time by performance.now();
// sleeping again for that sliver would cost a whole timer slice (4 ms once
// timers nest), so a wake this close to the deadline counts as on time.
constexpr double onTimeMs = 0.5;
// A game too slow for its refreshes never finds time left to sleep; it still
// gives the page a turn this often, or the page would stop answering.
constexpr double longestTurnMs = 50;
}  // namespace

int WebMachine::run(ProgramEntry program) {
  clockStartMs = emscripten_get_now();
  lastSleepMs = clockStartMs;
  const int status = program(*this);
  if (handOverShowing) showHandedOver(virtualClock.refresh());
  finishSession();
  pageGameEnded(status);
  return status;
}

double WebMachine::refreshStartMs(std::int64_t refresh) const {
  // From the start each time, so rounding never adds up.
  return clockStartMs + static_cast<double>(refresh) * refreshPeriodMs;
}

void WebMachine::sleepUntil(double deadlineMs) {
  for (;;) {
    const double now = emscripten_get_now();
    const double remaining = deadlineMs - now;
    if (remaining <= onTimeMs) {
      if (now - lastSleepMs > longestTurnMs) sleepFor(0);
      return;
    }
    sleepFor(static_cast<unsigned>(std::ceil(remaining)));
  }
}

void WebMachine::sleepFor(unsigned milliseconds) {
  deliverWaitingReleases();
  emscripten_sleep(milliseconds);
  lastSleepMs = emscripten_get_now();
  pollsWithoutWait = 0;
}

void WebMachine::setDisplayMode(DisplayMode newMode) {
  mode = newMode;
  ++displayChanges;
  sums.touched();
  // A replay is unseen: the page learns the mode at the hand-over.
  if (realTimeRuns()) pageShowMode(mode == DisplayMode::mode13h ? 1 : 0);
}

void WebMachine::waitForRefresh() {
  if (!realTimeRuns()) {
    replayTurn();
    advanceVirtual(virtualClock.nextRefreshStart());
    return;
  }
  const double now = emscripten_get_now();
  // A late game skips to the next boundary instead of racing to catch up.
  std::int64_t next = refreshCount + 1;
  if (refreshStartMs(next) <= now)
    next = static_cast<std::int64_t>(std::floor((now - clockStartMs) / refreshPeriodMs)) + 1;
  sleepUntil(refreshStartMs(next));
  refreshCount = next;
  ++waitsDone;
  advanceVirtual(virtualClock.nextRefreshStart());
}

void WebMachine::pause(std::uint32_t milliseconds) {
  if (!realTimeRuns())
    replayTurn();
  else if (milliseconds > 0)
    sleepUntil(emscripten_get_now() + milliseconds);
  advanceVirtual(virtualClock.afterPause(milliseconds));
}

void WebMachine::keyPolled() {
  polledThisTurn = true;
  if (!realTimeRuns())
    replayTurn();
  else if (++pollsWithoutWait >= pollBurst)
    sleepFor(1);
  advanceVirtual(virtualClock.afterPoll());
}

std::int64_t WebMachine::calendarSeconds() {
  std::int64_t seconds = static_cast<std::int64_t>(std::time(nullptr));
  if (replaying) resumed.nextCalendar(seconds);
  recorder.calendar(virtualClock.nowUs(), seconds);
  return seconds;
}

void* WebMachine::allocate(std::size_t bytes) { return std::malloc(bytes); }

void WebMachine::release(void* block) { std::free(block); }

void WebMachine::consoleWrite(const char* text, std::size_t length) {
  pageConsoleWrite(text, static_cast<int>(length));
}

void WebMachine::deliverToKeyboard(std::uint8_t byte) {
  static_cast<WebMachine&>(machine()).keyByteDelivered(byte);
  // Before the game's handler is installed the bytes go to the system's one.
  if (keyboardInstalled()) keyboardInterrupt(byte);
}

namespace {
// The page's source numbers: 0 the touch controls, 1 to 3 the controllers.
KeySource pageSource(int source) {
  return source == 0 ? WebMachine::touchSource
                     : static_cast<KeySource>(static_cast<int>(KeySource::pad0) + source - 1);
}
std::uint8_t bitOf(KeySource source) { return static_cast<std::uint8_t>(1u << static_cast<int>(source)); }
}  // namespace

void WebMachine::keyEvent(std::uint8_t code, bool pressed) {
  if (pressed) {
    keyPressed(code, KeySource::keyboard);
  } else {
    keyReleased(code, KeySource::keyboard);
  }
}

void WebMachine::holdKey(std::uint8_t code, int source, bool held) {
  if (source < 0 || source > gamepadSources) return;
  if (held) {
    keyPressed(code, pageSource(source));
  } else {
    keyReleased(code, pageSource(source));
  }
}

void WebMachine::keyPressed(std::uint8_t code, KeySource source) {
  // A finger back on the key before the game saw it go keeps it held.
  releasesWaiting[code] &= static_cast<std::uint8_t>(~bitOf(source));
  if (!keys.held(code)) pressedUnread[code] = true;
  if (source == KeySource::keyboard) {
    keys.press(code, source);
  } else {
    keys.hold(code, source, true);
  }
}

void WebMachine::keyReleased(std::uint8_t code, KeySource source) {
  if (pressedUnread[code] && keys.held(code)) {
    releasesWaiting[code] |= bitOf(source);
  } else {
    keys.release(code, source);
  }
}

// At the end of a turn in which the game read the keys: it has seen every
// key pressed before the turn, so their releases may go.
void WebMachine::deliverWaitingReleases() {
  if (!polledThisTurn) return;
  polledThisTurn = false;
  for (int code = 1; code < 256; ++code) {
    pressedUnread[code] = false;
    const std::uint8_t waiting = releasesWaiting[code];
    if (waiting == 0) continue;
    releasesWaiting[code] = 0;
    for (int source = 0; source < keySourceCount; ++source)
      if (waiting & bitOf(static_cast<KeySource>(source)))
        keys.release(static_cast<std::uint8_t>(code), static_cast<KeySource>(source));
  }
}

void WebMachine::releaseSource(int source) {
  if (source < 0 || source > gamepadSources) return;
  const KeySource which = pageSource(source);
  for (std::uint8_t& waiting : releasesWaiting) waiting &= static_cast<std::uint8_t>(~bitOf(which));
  keys.releaseSource(which);
}

void WebMachine::pausePressed() {
  // Pause sends its whole make-and-break sequence on the press.
  if (!keyboardInstalled()) return;
  for (std::uint8_t byte : pauseKeyBytes) {
    keyByteDelivered(byte);
    keyboardInterrupt(byte);
  }
}

void WebMachine::releaseAllKeys() {
  std::fill(std::begin(releasesWaiting), std::end(releasesWaiting), std::uint8_t{0});
  keys.releaseAll();
}

bool WebMachine::setPictureSize(int width, int height) {
  if (width <= 0 || height <= 0 || width > maxPictureWidth || height > maxPictureHeight) return false;
  if (!scaler.layout(width, height)) return false;
  surfaceWidth = width;
  surfaceHeight = height;
  // Opaque black around a picture that does not fill the canvas to the pixel.
  std::fill_n(pixels, static_cast<std::size_t>(width) * height, 0xFF000000u);
  redrawAll = true;
  return true;
}

bool WebMachine::renderFrame() {
  drawnFirst = 0;
  drawnLast = -1;
  if (mode != DisplayMode::mode13h || surfaceWidth == 0) return false;
  if (shownChanges == displayChanges && !redrawAll) return false;
  shownChanges = displayChanges;
  // Most presents of a standing screen hand over the picture already shown.
  const bool allRows = redrawAll || std::memcmp(shownDac, dacEntries, sizeof shownDac) != 0;
  redrawAll = false;
  if (!allRows && std::memcmp(shownVideo, videoMemory, screenBytes) == 0) return false;
  if (allRows) std::memcpy(shownDac, dacEntries, sizeof shownDac);
  std::uint32_t colours[256];
  for (int i = 0; i < 256; ++i)
    colours[i] = 0xFF000000u | (std::uint32_t{dacTo8Bit(shownDac[i * 3 + 2] & 63)} << 16) |
                 (std::uint32_t{dacTo8Bit(shownDac[i * 3 + 1] & 63)} << 8) | dacTo8Bit(shownDac[i * 3] & 63);
  bool changed[screenHeight];
  for (int row = 0; row < screenHeight; ++row) {
    const std::uint8_t* source = videoMemory + row * screenWidth;
    std::uint8_t* shown = shownVideo + row * screenWidth;
    changed[row] = allRows || std::memcmp(shown, source, screenWidth) != 0;
    if (!changed[row]) continue;
    std::memcpy(shown, source, screenWidth);
    for (int x = 0; x < screenWidth; ++x) frameRgba[row * screenWidth + x] = colours[source[x]];
  }
  int first = 0, last = -1;
  scaler.draw(shownVideo, changed, colours, reinterpret_cast<std::uint8_t*>(pixels), surfaceWidth * 4, first,
              last);
  if (first > last) return false;
  drawnFirst = scaler.picture().y + first;
  drawnLast = scaler.picture().y + last;
  ++drawnFrames;
  return true;
}

}  // namespace velmora
