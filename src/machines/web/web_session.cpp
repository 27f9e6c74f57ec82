// The page's sessions: the recording written as the game plays, the newest
// one replayed unseen when the player continues, and the folder the page
// keeps in the browser's storage told when there is something to keep.
#include <emscripten.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <utility>
#include <vector>

#include "machines/web/web_machine.h"
#include "platform/frame_buffers.h"
#include "platform/keyboard.h"
#include "platform/process.h"
#include "platform/scancodes.h"

// clang-format off
EM_JS(void, pageKeepSessions, (), { Module.keepSessions(); });
EM_JS(void, pageHandedOver, (int frameRefresh), { Module.handedOver(frameRefresh); });
// clang-format on

namespace velmora {

namespace {
// A replay gives the page a turn this often, so that it keeps answering.
constexpr double replayTurnMs = 50;
// The keeping rule is applied about once a minute of play.
constexpr std::int64_t pruneEveryRefreshes = 60 * checkEveryRefreshes;
// Past this a replay would keep the player waiting too long: a new game.
constexpr std::int64_t resumeMostUs = 100 * 3'600'000'000LL;

// The newest session in folder, read whole and cut where the player should
// find the game again; false with the fault when there is none to continue.
bool readNewestSession(const std::string& folder, std::string& path, KeyScript& script, std::string& fault) {
  const std::vector<std::string> found = sessions::list(folder);
  if (found.empty()) return fault = "no session to continue", false;
  path = found.back();
  if (!readKeyScript(path, script, fault)) return false;
  if (script.lastUs > resumeMostUs) return fault = path + ": too long to continue", false;
  if (script.hasStart) return fault = path + ": begins at a map, which the page cannot", false;
  return true;
}
}  // namespace

void WebMachine::prepareSession(const std::string& folder, bool resume, const std::string& title,
                                const std::string& version) {
  std::string error;
  KeyScript script;
  if (resume && readNewestSession(folder, resumedPath, script, error)) {
    const std::string changes = changesSinceRecording(script, version.c_str());
    if (!changes.empty()) std::fprintf(stderr, "%s", changes.c_str());
    resumeEndUs = cutForResume(script);
    resumed = ReplayCursor(std::move(script));
    replaying = true;
  } else if (resume) {
    std::fprintf(stderr, "velmora: %s; a new game starts\n", error.c_str());
    resumedPath.clear();
    pageHandedOver(-1);  // the page waited for a replay that never comes
  }
  const std::string firstLines = "# " + title + "\nversion " + version + "\n";
  const std::time_t began = std::time(nullptr);
  for (int attempt = 1; attempt < 100; ++attempt) {
    error.clear();
    if (recorder.open(folder + "/" + sessions::fileName(began, attempt), SessionRecorder::Placing::newName,
                      firstLines, error)) {
      sessionsFolder = folder;
      return;
    }
    if (!recorder.nameTaken()) break;
  }
  std::fprintf(stderr, "velmora: %s; this session is not recorded\n", error.c_str());
}

void WebMachine::discardSession() {
  const std::string path = recorder.path();
  recorder.discard();
  // The page's fstat goes by the name a file was opened under, so the
  // recorder cannot tell its file from another's there; the page alone
  // writes this folder.
  if (!path.empty()) ::unlink(path.c_str());
}

// The session ends with the game, whole, and the sessions kept are chosen.
void WebMachine::finishSession() {
  if (!recorder.isOpen()) return;
  std::string error;
  if (!recorder.finish(virtualClock.nowUs(), error) && !recorder.faultSaid())
    std::fprintf(stderr, "velmora: %s; this session's recording is not whole\n", error.c_str());
  pruneSessions();
  pageKeepSessions();
}

// The window's keeping rule. A page is mostly closed, not ended, so the rule
// is also applied as a session goes on: the sessions shorter than this one
// so far, past the newest few, go.
void WebMachine::pruneSessions() {
  sessions::prune(sessionsFolder, sessions::kept, recorder.lastUs(), {recorder.path(), resumedPath});
}

// A replay runs without waiting; now and then the page has its turn, with
// its input left out (the page sends none until the hand-over).
void WebMachine::replayTurn() {
  if (emscripten_get_now() - lastSleepMs > replayTurnMs) sleepFor(0);
}

void WebMachine::advanceVirtual(std::int64_t targetUs) {
  const bool advanced = targetUs > virtualClock.nowUs();
  virtualClock.advanceTo(targetUs, *this);
  recordDeliveredBytes();
  if (advanced && replaying && virtualClock.nowUs() >= resumeEndUs) handOver();
}

std::int64_t WebMachine::nextUs() const { return resumed.nextUs(); }

void WebMachine::happen() {
  const KeyEvent* due = resumed.takeDue(virtualClock.nowUs());
  if (due == nullptr) return;
  if (due->kind == KeyEventKind::down || due->kind == KeyEventKind::up) {
    const ScancodeBytes bytes =
        due->kind == KeyEventKind::down ? pressBytes(due->code) : releaseBytes(due->code);
    replayBytes(bytes.bytes, bytes.count);
  } else if (due->kind == KeyEventKind::bytes) {
    replayBytes(due->bytes.data(), static_cast<int>(due->bytes.size()));
  }
}

// The display sums at every refresh, as the runner's trace takes them.
void WebMachine::beginRefresh(std::int64_t refresh) {
  if (handOverShowing) showHandedOver(refresh - 1);
  if (!recorder.isOpen() && !replaying) return;
  sums.update();
  // Recorded first: a recording that diverged shows what this build showed.
  if (refresh % checkEveryRefreshes == 0) {
    recorder.check(refresh, mode == DisplayMode::mode13h, sums.video(), sums.dac());
    // About once a second of play, what was written is kept.
    if (!replaying && refresh % pruneEveryRefreshes == 0) pruneSessions();
    if (!replaying) pageKeepSessions();
  }
  if (!replaying || !resumed.diverges(refresh, mode == DisplayMode::mode13h, sums)) return;
  // A replay that went wrong is no session of the player's.
  discardSession();
  std::fprintf(stderr, "velmora: the continued session diverged at %s\n", resumed.divergence());
  endProcess(divergedStatus);
}

// Bytes the page delivered are noted as they come, while the game waits in
// a call, and recorded once the call has moved the virtual clock.
void WebMachine::keyByteDelivered(std::uint8_t byte) {
  if (replaying || deliveredCount == static_cast<int>(sizeof deliveredBytes)) return;
  deliveredBytes[deliveredCount++] = byte;
}

void WebMachine::recordDeliveredBytes() {
  if (deliveredCount == 0) return;
  recorder.bytes(virtualClock.nowUs(), deliveredBytes, deliveredCount);
  for (int i = 0; i < deliveredCount; ++i)
    if (deliveredBytes[i] < 0x80) lastMakeUs = virtualClock.nowUs();
  deliveredCount = 0;
}

void WebMachine::replayBytes(const std::uint8_t* bytes, int count) {
  recorder.bytes(virtualClock.nowUs(), bytes, count);
  for (int i = 0; i < count; ++i)
    if (bytes[i] < 0x80) lastMakeUs = virtualClock.nowUs();
  if (!keyboardInstalled()) return;
  for (int i = 0; i < count; ++i) keyboardInterrupt(bytes[i]);
}

// The recording's end: from here the player plays, on a real clock that
// carries the refresh count on.
void WebMachine::handOver() {
  replaying = false;
  resumed = ReplayCursor{};
  // Keys the recording left held are not the player's.
  for (int code = 1; code < 256; ++code) {
    if (!keyboardInstalled() || KeyTable[code].load(std::memory_order_relaxed) == 0) continue;
    const ScancodeBytes release = releaseBytes(static_cast<std::uint8_t>(code));
    replayBytes(release.bytes, release.count);
  }
  const double now = emscripten_get_now();
  clockStartMs = now - static_cast<double>(virtualClock.refresh()) * refreshPeriodMs;
  refreshCount = virtualClock.refresh();
  lastSleepMs = now;
  pollsWithoutWait = 0;
  redrawAll = true;
  setDisplayMode(mode);  // now the page learns it
  pageKeepSessions();
  // The page shows the game from a whole frame on: the one standing now at a
  // refresh's start, or else the one this refresh ends with, as the runner's
  // snapshots take them.
  if (virtualClock.nowUs() == refreshStartUs(virtualClock.refresh()))
    showHandedOver(virtualClock.refresh() - 1);
  else
    handOverShowing = true;
}

void WebMachine::showHandedOver(std::int64_t frameRefresh) {
  handOverShowing = false;
  pageHandedOver(static_cast<int>(frameRefresh));
}

void WebMachine::dataFileOpening(const char* name, const char* path) {
  if (!recorder.isOpen() || !notedData.first(name)) return;
  DataDigest digest;
  if (digestFile(path, digest)) recorder.data(name, digest.size, digest.crc);
}

void WebMachine::endingBegins() {
  if (lastMakeUs >= 0) recorder.ending(lastMakeUs);
}

}  // namespace velmora
