#include "machines/window/sdl_machine.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <utility>

#include "machines/window/sdl_keys.h"
#include "machines/window/sdl_probe.h"
#include "pictures/user_folders.h"
#include "platform/dac_to_rgb.h"
#include "platform/files.h"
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
constexpr int logicalWidth = 320, logicalHeight = 240;  // 4:3

// OpenGL drawn by the CPU (Mesa's llvmpipe, softpipe, swrast: a machine
// without a GPU driver, or Xvfb) spends more on handing work between its
// threads than on the pixels. There the window takes no renderer at all: the
// palette and the scale go in one pass into the window's own pixels, where
// SDL's software renderer took three passes and a format conversion.
bool drawsOnTheCpu(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) return false;
  using GetString = const unsigned char* (*)(unsigned int);
  const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const auto* name = getString ? reinterpret_cast<const char*>(getString(0x1F01)) : nullptr;  // GL_RENDERER
  return name != nullptr &&
         (std::strstr(name, "llvmpipe") || std::strstr(name, "softpipe") || std::strstr(name, "swrast"));
}
}  // namespace

// The one window: its keys' byte sink has no other way to find it.
static SdlMachine* theWindow = nullptr;

SdlMachine::SdlMachine() { theWindow = this; }

SdlMachine::~SdlMachine() = default;

// ---- game thread ---------------------------------------------------------

SdlMachine::Clock::time_point SdlMachine::refreshStart(std::int64_t refresh) const {
  return clockStart + std::chrono::nanoseconds(refreshStartNs(refresh));
}

// The first refresh boundary after now.
std::int64_t SdlMachine::refreshAfter(Clock::time_point now) const {
  const auto elapsed = std::chrono::duration_cast<std::chrono::nanoseconds>(now - clockStart).count();
  return static_cast<std::int64_t>(static_cast<__int128>(elapsed) * refreshPeriodDenominator /
                                   (refreshPeriodNumerator * 1000000000)) +
         1;
}

void SdlMachine::setDisplayMode(DisplayMode mode) {
  virtualMode = mode;
  wantedMode.store(mode);
  if (mode == DisplayMode::mode13h && !replaying) publishFrame();
  wakeMainThread();
}

void SdlMachine::waitForRefresh() {
  if (!replaying) {
    if (displayDirty) publishFrame();
    pollsWithoutWait = 0;
    const auto now = Clock::now();
    // A late game skips to the next boundary instead of racing to catch up.
    std::int64_t next = refreshCount + 1;
    if (refreshStart(next) <= now) next = refreshAfter(now);
    sleepUntil(refreshStart(next));
    probe::refreshBoundary(next, refreshStart(next));
    refreshCount = next;
  }
  advanceVirtual(virtualClock.nextRefreshStart());
  answerClose();
}

void SdlMachine::pause(std::uint32_t milliseconds) {
  if (!replaying) {
    if (displayDirty) publishFrame();
    pollsWithoutWait = 0;
    if (milliseconds > 0) sleepUntil(Clock::now() + std::chrono::milliseconds(milliseconds));
  }
  advanceVirtual(virtualClock.afterPause(milliseconds));
  answerClose();
}

void SdlMachine::keyPolled() {
  if (!replaying) {
    if (displayDirty) publishFrame();
    if (++pollsWithoutWait >= pollBurst) {
      pollsWithoutWait = 0;
      // Nothing the loop can see changes before a key or a refresh. A key that
      // came after the last poll read the keys is not slept past.
      const auto deadline = refreshStart(refreshAfter(Clock::now()));
      std::unique_lock<std::mutex> guard(sleepLock);
      sleeper.wait_until(guard, deadline,
                         [this] { return closeWanted.load() || keySerial.load() != polledKeySerial; });
    }
    polledKeySerial = keySerial.load();
  }
  advanceVirtual(virtualClock.afterPoll());
  answerClose();
}

void SdlMachine::framePresented() {
  displayDirty = true;
  sums.touched();
  if (!replaying) publishFrame();
}

void SdlMachine::publishFrame() {
  displayDirty = false;
  {
    std::lock_guard<std::mutex> guard(frameLock);
    // Menus and waits present the same picture again and again; the window
    // draws only what changed, so an unchanged frame wakes nobody.
    if (frameSerial.load() != 0 && std::memcmp(sharedFrame, videoMemory, screenBytes) == 0 &&
        std::memcmp(sharedDac, dacEntries, sizeof sharedDac) == 0)
      return;
    std::memcpy(sharedFrame, videoMemory, screenBytes);
    std::memcpy(sharedDac, dacEntries, sizeof sharedDac);
  }
  probe::framePublished(frameSerial.fetch_add(1) + 1);
  wakeMainThread();
}

void SdlMachine::sleepUntil(Clock::time_point deadline) {
  std::unique_lock<std::mutex> guard(sleepLock);
  sleeper.wait_until(guard, deadline, [this] { return closeWanted.load(); });
}

// Keys and the close button reach the game only in a call that moved the
// virtual clock: a replay meets them in the same call, where a call that left
// the clock standing would hand them to the one before.
void SdlMachine::answerClose() {
  if (!advanced || !closeWanted.load()) return;
  if (!closeAnswered) recorder.close(virtualClock.nowUs());
  closeAnswered = true;
  closeRequested();
}

// ---- game thread: the virtual clock ---------------------------------------

void SdlMachine::advanceVirtual(std::int64_t targetUs) {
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
std::int64_t SdlMachine::nextUs() const { return resumed.nextUs(); }

void SdlMachine::happen() {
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
void SdlMachine::beginRefresh(std::int64_t refresh) {
  if (!recorder.isOpen() && !replaying) return;
  sums.update();
  // Recorded first: a recording that diverged shows what this build showed.
  if (refresh % checkEveryRefreshes == 0)
    recorder.check(refresh, virtualMode == DisplayMode::mode13h, sums.video(), sums.dac());
  if (replaying) verifyCheck(refresh);
}

// A resumed recording that no longer matches what this build plays is not
// played on into nonsense.
void SdlMachine::verifyCheck(std::int64_t refresh) {
  if (!resumed.diverges(refresh, virtualMode == DisplayMode::mode13h, sums)) return;
  std::fprintf(stderr, "velmora: the resumed session diverged at %s\n", resumed.divergence());
  endProcess(divergedStatus);
}

void SdlMachine::deliverBytes(const std::uint8_t* bytes, int count) {
  recorder.bytes(virtualClock.nowUs(), bytes, count);
  // Before the game's handler is installed the bytes go to the system's one.
  if (!keyboardInstalled()) return;
  for (int i = 0; i < count; ++i) keyboardInterrupt(bytes[i]);
}

void SdlMachine::deliverQueuedKeys() { deliverBytes(takenBytes, keyBytes.take(takenBytes)); }

// The recording's end: from here the player plays, on a real clock that
// carries the refresh count on.
void SdlMachine::handOver() {
  replaying = false;
  resumed = ReplayCursor{};
  // Keys pressed while the recording ran were never the game's; keys the
  // recording left held are not the player's.
  keyBytes.take(takenBytes);
  for (int code = 1; code < 256; ++code) {
    if (!keyboardInstalled() || KeyTable[code].load(std::memory_order_relaxed) == 0) continue;
    const ScancodeBytes release = releaseBytes(static_cast<std::uint8_t>(code));
    deliverBytes(release.bytes, release.count);
  }
  clockStart = Clock::now() - std::chrono::nanoseconds(refreshStartNs(virtualClock.refresh()));
  refreshCount = virtualClock.refresh();
  pollsWithoutWait = 0;
  polledKeySerial = keySerial.load();
  publishFrame();
}

std::int64_t SdlMachine::calendarSeconds() {
  std::int64_t seconds = static_cast<std::int64_t>(std::time(nullptr));
  if (replaying) resumed.nextCalendar(seconds);
  recorder.calendar(virtualClock.nowUs(), seconds);
  return seconds;
}

void* SdlMachine::allocate(std::size_t bytes) { return std::malloc(bytes); }

void SdlMachine::release(void* block) { std::free(block); }

void SdlMachine::consoleWrite(const char* text, std::size_t length) {
  if (length > 0) consoleLineOpen = text[length - 1] != '\n';
  std::fwrite(text, 1, length, stdout);
  std::fflush(stdout);
}

// ---- main thread ---------------------------------------------------------

void SdlMachine::wakeMainThread() {
  if (wakeEvent == 0 || wakePending.exchange(true)) return;
  SDL_Event event{};
  event.type = wakeEvent;
  SDL_PushEvent(&event);
}

namespace {
constexpr int refusedStatus = 2;

int refuseSession(const std::string& fault) {
  std::fprintf(stderr, "velmora: %s\n", fault.c_str());
  return refusedStatus;
}

// The state folder's sessions, made if need be; false with the fault.
bool sessionsFolder(std::string& folder, std::string& error) {
  if (!userFolders::stateFolder(folder, error)) return false;
  folder += "/sessions";
  return userFolders::makeFolders(folder, error);
}
}  // namespace

bool SdlMachine::prepareSession(int& status) {
  std::string error, resumedStart;
  // The recording resumed is read whole before any session is written: it
  // may be the one a new recording replaces, or the oldest one kept.
  if (session.resume) {
    KeyScript script;
    std::string path = session.resumePath;
    if (path.empty()) {
      std::string folder;
      if (!sessionsFolder(folder, error)) return status = refuseSession(error), false;
      const std::vector<std::string> found = sessions::list(folder);
      if (found.empty()) return status = refuseSession("no session to resume in " + folder), false;
      path = found.back();
    }
    std::string text;
    if (!files::readFile(path, text, error)) return status = refuseSession(error), false;
    if (!parseKeyScript(text, script, error)) return status = refuseSession(path + ": " + error), false;
    // A session that began at a map resumes from there.
    if (script.hasStart && (session.startAtMap == nullptr ||
                            !session.startAtMap(script.startMap, script.startColumn, script.startRow, error)))
      return status = refuseSession(path + ": " + (session.startAtMap ? error : "cannot start at a map")),
             false;
    if (script.hasStart) resumedStart = startLine(script.startMap, script.startColumn, script.startRow);
    replaying = true;
    resumeEndUs = script.endUs >= 0 ? script.endUs : std::max<std::int64_t>(script.lastUs, 0);
    resumed = ReplayCursor(std::move(script));
    std::fprintf(stderr, "velmora: resuming %s\n", path.c_str());
  }

  std::string firstLines = "# " + session.recordingTitle + "\n" + session.headerLines;
  if (session.headerLines.empty()) firstLines += resumedStart;
  if (!session.recordPath.empty()) {
    // A file asked for by name that cannot be written is refused at once.
    if (!recorder.open(session.recordPath, false, firstLines, error))
      return status = refuseSession(error), false;
    return true;
  }
  if (!session.recordByDefault) return true;
  // The default recording is a convenience: without it the game plays on.
  std::string folder;
  if (!sessionsFolder(folder, error)) {
    std::fprintf(stderr, "velmora: %s; this session is not recorded\n", error.c_str());
    return true;
  }
  const std::time_t began = std::time(nullptr);
  for (int attempt = 1; attempt < 100; ++attempt) {
    const std::string path = folder + "/" + sessions::fileName(began, attempt);
    if (::access(path.c_str(), F_OK) == 0) continue;
    if (!recorder.open(path, true, firstLines, error)) break;
    sessions::prune(folder, sessions::kept);
    return true;
  }
  if (error.empty()) error = folder + ": no free session name for this second";
  std::fprintf(stderr, "velmora: %s; this session is not recorded\n", error.c_str());
  return true;
}

int SdlMachine::run(ProgramEntry program, const WindowSession& givenSession) {
  session = givenSession;
  int refusedStatus = 0;
  if (!prepareSession(refusedStatus)) return refusedStatus;
  if (!openWindow()) return 1;
  clockStart = Clock::now();
  probe::start(clockStart);
  captures.start(clockStart, [this](std::uint8_t* frame, std::uint8_t* dac) {
    std::lock_guard<std::mutex> guard(frameLock);
    if (wantedMode.load() == DisplayMode::mode13h) {
      std::memcpy(frame, sharedFrame, screenBytes);
    } else {
      std::memset(frame, 0, screenBytes);
    }
    std::memcpy(dac, sharedDac, sizeof sharedDac);
  });
  std::thread game([this, program] {
    exitStatus = program(*this);
    // However the game ended (its own end, the close button, a fatal exit, a
    // resumed session that diverged), the recording ends here, whole.
    std::string error;
    recorder.finish(virtualClock.nowUs(), error);
    gameEnded.store(true);
    wakePending.store(false);
    wakeMainThread();
  });

  SDL_Event event;
  while (!gameEnded.load()) {
    if (SDL_WaitEvent(&event) == 0) continue;
    do {
      if (event.type == wakeEvent) wakePending.store(false);
      handleEvent(event);
    } while (SDL_PollEvent(&event));
    applyDisplayMode();
    if (frameSerial.load() != shownSerial || redrawWanted) render();
    if (screenshotWanted) {
      screenshotWanted = false;
      captures.refuseScreenshot();
    }
  }
  game.join();
  captures.stop(consoleLineOpen);  // a GIF being recorded is finished
  probe::finish();
  gamepads.closeAll();

  if (scaledTexture) SDL_DestroyTexture(scaledTexture);
  if (frameTexture) SDL_DestroyTexture(frameTexture);
  if (renderer) SDL_DestroyRenderer(renderer);
  if (window) SDL_DestroyWindow(window);
  SDL_Quit();
  return exitStatus;
}

bool SdlMachine::openWindow() {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "velmora: cannot open a window: %s\n", SDL_GetError());
    return false;
  }
  // Without controller support the keyboard still plays; connected
  // controllers announce themselves as added devices.
  SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
  wakeEvent = SDL_RegisterEvents(1);

  // The largest whole multiple of 320 x 240 that fits the screen, at least
  // three times where the screen allows.
  int width = 3 * logicalWidth, height = 3 * logicalHeight;
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
    int factor = std::min((usable.w * 9 / 10) / logicalWidth, (usable.h * 9 / 10) / logicalHeight);
    factor = std::max(factor, 1);
    width = factor * logicalWidth;
    height = factor * logicalHeight;
    if (width < 3 * logicalWidth && usable.w >= 3 * logicalWidth && usable.h >= 3 * logicalHeight) {
      width = 3 * logicalWidth;
      height = 3 * logicalHeight;
    }
  }
  window = SDL_CreateWindow("Velmora", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                            SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (window == nullptr) {
    std::fprintf(stderr, "velmora: cannot open a window: %s\n", SDL_GetError());
    return false;
  }
  SDL_SetWindowMinimumSize(window, logicalWidth, logicalHeight);
  renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  const bool named = SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr;
  if (!named && (renderer == nullptr || drawsOnTheCpu(renderer))) {
    if (renderer) SDL_DestroyRenderer(renderer);
    renderer = nullptr;
    // Straight to the X server's shared memory, not through OpenGL again.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    onePass = true;
    return true;
  }
  return renderer != nullptr ? prepareFrameTexture() : openSoftwareRenderer();
}

bool SdlMachine::openSoftwareRenderer() {
  onePass = false;
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (renderer == nullptr) {
    std::fprintf(stderr, "velmora: cannot draw in the window: %s\n", SDL_GetError());
    return false;
  }
  return prepareFrameTexture();
}

bool SdlMachine::prepareFrameTexture() {
  frameTexture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                   screenWidth, screenHeight);
  if (frameTexture == nullptr) {
    std::fprintf(stderr, "velmora: cannot draw in the window: %s\n", SDL_GetError());
    return false;
  }
  SDL_SetTextureScaleMode(frameTexture, SDL_ScaleModeNearest);
  return true;
}

void SdlMachine::keyArrived() {
  {
    std::lock_guard<std::mutex> guard(sleepLock);
    keySerial.fetch_add(1);
  }
  sleeper.notify_all();
}

void SdlMachine::handleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      closeWanted.store(true);
      { std::lock_guard<std::mutex> guard(sleepLock); }
      sleeper.notify_all();
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      handleKey(event.key);
      keyArrived();
      break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
          // A key released outside the window would otherwise stay held for ever.
          keys.releaseAll();
          break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
          redrawWanted = true;
          surfaceFresh = true;
          break;
        default:
          break;
      }
      break;
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
    case SDL_CONTROLLERAXISMOTION:
      gamepads.handleEvent(event);
      keyArrived();
      break;
    default:
      break;
  }
}

void SdlMachine::handleKey(const SDL_KeyboardEvent& key) {
  const SDL_Scancode scancode = key.keysym.scancode;
  // F12 and F11 belong to the window: the game never sees them.
  if (const CaptureKey capture = captureKeyFor(scancode); capture != CaptureKey::none) {
    if (key.type == SDL_KEYDOWN && !key.repeat) {
      if (capture == CaptureKey::screenshot) {
        screenshotWanted = true;
        redrawWanted = true;
      } else {
        captures.toggleGif();
      }
    }
    return;
  }
  const bool isEnter = scancode == SDL_SCANCODE_RETURN || scancode == SDL_SCANCODE_KP_ENTER;
  // Alt+Enter belongs to the window: it never reaches the game as Enter.
  if (isEnter && key.type == SDL_KEYDOWN && (key.keysym.mod & KMOD_ALT)) {
    if (!key.repeat) {
      const bool full = SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
      SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
      redrawWanted = true;
      surfaceFresh = true;
    }
    enterSwallowed = true;
    return;
  }
  if (isEnter && enterSwallowed) {
    if (key.type == SDL_KEYUP) enterSwallowed = false;
    return;
  }
  if (scancode == SDL_SCANCODE_PAUSE) {
    // Pause sends its whole make-and-break sequence on the press.
    if (key.type == SDL_KEYDOWN) {
      for (std::uint8_t byte : pauseKeyBytes) queueKeyByte(byte);
    }
    return;
  }
  const std::uint8_t code = set1CodeForScancode(scancode);
  probe::keyEvent(code, key.type == SDL_KEYDOWN);
  if (key.type == SDL_KEYDOWN) {
    keys.press(code, KeySource::keyboard);
  } else {
    keys.release(code, KeySource::keyboard);
  }
}

// The game thread hands the bytes on in its next call.
void SdlMachine::queueKeyByte(std::uint8_t byte) { theWindow->keyBytes.push(byte); }

void SdlMachine::applyDisplayMode() {
  const DisplayMode mode = wantedMode.load();
  if (mode == shownMode) return;
  shownMode = mode;
  if (mode == DisplayMode::mode13h) {
    SDL_ShowWindow(window);
    SDL_RaiseWindow(window);
    redrawWanted = true;
    surfaceFresh = true;
  } else {
    SDL_HideWindow(window);
  }
}

bool SdlMachine::prepareScaler(int factor) {
  if (factor == scaledFactor && scaledTexture != nullptr) return true;
  if (scaledTexture) SDL_DestroyTexture(scaledTexture);
  scaledTexture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                    screenWidth * factor, screenHeight * factor);
  scaledFactor = factor;
  if (scaledTexture == nullptr) return false;
  SDL_SetTextureScaleMode(scaledTexture, SDL_ScaleModeLinear);
  return true;
}

void SdlMachine::render() {
  redrawWanted = false;
  const std::uint32_t flags = SDL_GetWindowFlags(window);
  if (shownMode != DisplayMode::mode13h || (flags & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN))) return;
  {
    std::lock_guard<std::mutex> guard(frameLock);
    std::memcpy(localFrame, sharedFrame, screenBytes);
    std::memcpy(localDac, sharedDac, sizeof localDac);
    shownSerial = frameSerial.load();
  }
  if (onePass && !renderToSurface()) {
    // A window surface we cannot write in one pass: SDL's own software
    // renderer draws it from now on.
    if (!openSoftwareRenderer()) {
      closeWanted.store(true);
      { std::lock_guard<std::mutex> guard(sleepLock); }
      sleeper.notify_all();
      return;
    }
  }
  if (onePass && screenshotWanted) takeScreenshot();
  if (!onePass) renderWithTextures();
  probe::framePresented(shownSerial, localFrame);
}

// The picture just drawn. A renderer's pixels are read before they are
// presented, after which they are gone; the window's surface keeps its own.
void SdlMachine::takeScreenshot() {
  screenshotWanted = false;
  captures.saveScreenshot(window, onePass ? nullptr : renderer, localFrame, localDac);
}

// One pass into the window's pixels; only what changed is drawn and shown.
// The borders are cleared when the picture is laid out, never per frame.
bool SdlMachine::renderToSurface() {
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (surface == nullptr || surface->format->BytesPerPixel != 4 ||
      SDL_PIXELLAYOUT(surface->format->format) != SDL_PACKEDLAYOUT_8888)
    return false;
  bool everything = false;
  if (surface->w != surfaceWidth || surface->h != surfaceHeight || surfaceFresh) {
    if (!scaler.layout(surface->w, surface->h)) return false;
    surfaceWidth = surface->w;
    surfaceHeight = surface->h;
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    everything = true;
  }
  surfaceFresh = false;
  bool changed[screenHeight], recoloured[256];
  everything =
      findRowsToDraw(localFrame, surfaceFrame, localDac, coloursDac, everything, changed, recoloured);
  for (int i = 0; i < 256; ++i)
    if (recoloured[i])
      surfaceColours[i] = SDL_MapRGB(surface->format, dacTo8Bit(localDac[i * 3]),
                                     dacTo8Bit(localDac[i * 3 + 1]), dacTo8Bit(localDac[i * 3 + 2]));
  std::memcpy(coloursDac, localDac, sizeof coloursDac);
  std::memcpy(surfaceFrame, localFrame, screenBytes);

  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
  int first = 0, last = -1;
  scaler.draw(localFrame, changed, surfaceColours, static_cast<std::uint8_t*>(surface->pixels),
              surface->pitch, first, last);
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  if (everything) return SDL_UpdateWindowSurface(window) == 0;
  if (last < first) return true;
  // The stretches of rows drawn, each copied on its own (a title's band and
  // its line of text are far apart), or all in one where there are many.
  const PictureRect& picture = scaler.picture();
  SDL_Rect stretches[8];
  int count = 0;
  for (int y = first; y <= last; ++y) {
    const ScaleTap& tap = scaler.rowTap(y);
    if (!changed[tap.a] && !changed[tap.b]) continue;
    if (count > 0 && stretches[count - 1].y + stretches[count - 1].h == picture.y + y) {
      ++stretches[count - 1].h;
    } else if (count < 8) {
      stretches[count++] = {picture.x, picture.y + y, picture.width, 1};
    } else {
      count = 1;
      stretches[0] = {picture.x, picture.y + first, picture.width, last - first + 1};
      break;
    }
  }
  return SDL_UpdateWindowSurfaceRects(window, stretches, count) == 0;
}

// Nearest-neighbour to the largest whole multiple that fits, then linear to
// the final 4:3 size: pixels stay sharp and every one is the same size.
void SdlMachine::renderWithTextures() {
  std::uint32_t colours[256];
  for (int i = 0; i < 256; ++i)
    colours[i] = 0xFF000000u | (dacTo8Bit(localDac[i * 3]) << 16) | (dacTo8Bit(localDac[i * 3 + 1]) << 8) |
                 dacTo8Bit(localDac[i * 3 + 2]);
  for (std::size_t i = 0; i < screenBytes; ++i) pixels[i] = colours[localFrame[i]];
  SDL_UpdateTexture(frameTexture, nullptr, pixels, screenWidth * 4);

  int outputWidth, outputHeight;
  SDL_GetRendererOutputSize(renderer, &outputWidth, &outputHeight);
  int width = outputWidth, height = outputWidth * 3 / 4;
  if (height > outputHeight) {
    height = outputHeight;
    width = outputHeight * 4 / 3;
  }
  const SDL_Rect target{(outputWidth - width) / 2, (outputHeight - height) / 2, width, height};
  const int factor = std::max(1, std::min(width / screenWidth, height / screenHeight));

  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  // At a factor of one the nearest pass would only copy the frame.
  SDL_SetTextureScaleMode(frameTexture, factor == 1 ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  if (factor > 1 && SDL_RenderTargetSupported(renderer) && prepareScaler(factor)) {
    SDL_SetRenderTarget(renderer, scaledTexture);
    SDL_RenderCopy(renderer, frameTexture, nullptr, nullptr);
    SDL_SetRenderTarget(renderer, nullptr);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, scaledTexture, nullptr, &target);
  } else {
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, frameTexture, nullptr, &target);
  }
  if (screenshotWanted) takeScreenshot();
  SDL_RenderPresent(renderer);
}

}  // namespace velmora
