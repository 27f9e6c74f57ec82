#include "machines/window/game_window.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "machines/window/sdl_keys.h"
#include "machines/window/sdl_probe.h"
#include "platform/scancodes.h"

namespace velmora {

namespace {
constexpr int logicalWidth = 320, logicalHeight = 240;  // 4:3
}  // namespace

// The one window: its keys' byte sink has no other way to find it.
static WindowLink* theLink = nullptr;

GameWindow::GameWindow() { theLink = &link; }

int GameWindow::run(ProgramEntry program, const WindowSession& session) {
  int refusedStatus = 0;
  if (!machine.prepare(session, refusedStatus)) return refusedStatus;
  if (!openWindow()) {
    machine.abandon();  // a session that never played leaves no recording
    return 1;
  }
  const auto clockStart = WindowMachine::Clock::now();
  machine.start(clockStart);
  probe::start(clockStart);
  captures.start(clockStart, [this](std::uint8_t* frame, std::uint8_t* dac) { link.copyShown(frame, dac); });
  std::thread game([this, program] {
    exitStatus = machine.finish(program(machine));
    link.endGame();
  });

  SDL_Event event;
  while (!link.gameEnded()) {
    if (SDL_WaitEvent(&event) == 0) continue;
    do {
      if (link.isWake(event.type)) link.woken();
      handleEvent(event);
    } while (SDL_PollEvent(&event));
    applyDisplayMode();
    if (link.serial() != shownSerial || redrawWanted) show();
    if (const int progress = link.replayProgress(); progress != shownProgress) {
      shownProgress = progress;
      char title[64] = "Velmora";
      if (progress >= 0) std::snprintf(title, sizeof title, "Velmora - resuming, %d%%", progress);
      SDL_SetWindowTitle(window, title);
    }
    if (screenshotWanted) {
      screenshotWanted = false;
      captures.refuseScreenshot();
    }
  }
  game.join();
  captures.stop(machine.consoleLineOpen());  // a GIF being recorded is finished
  probe::finish();
  gamepads.closeAll();

  renderer.close();
  if (window) SDL_DestroyWindow(window);
  SDL_Quit();
  return exitStatus;
}

bool GameWindow::openWindow() {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "velmora: cannot open a window: %s\n", SDL_GetError());
    return false;
  }
  // A display that is named but does not answer makes SDL fall back to a
  // driver that shows nothing, where the game would play unseen for ever.
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* named = std::getenv("SDL_VIDEODRIVER");
  if (driver != nullptr && (named == nullptr || named[0] == '\0') &&
      (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
    std::fprintf(stderr, "velmora: cannot open a window: no display answers (SDL fell back to '%s')\n",
                 driver);
    SDL_Quit();
    return false;
  }
  // Without controller support the keyboard still plays; connected
  // controllers announce themselves as added devices.
  SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
  link.setWakeEvent(SDL_RegisterEvents(1));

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
  return renderer.open(window);
}

void GameWindow::handleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      link.requestClose();
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      handleKey(event.key);
      link.keyArrived();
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
          renderer.relayout();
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
      link.keyArrived();
      break;
    default:
      break;
  }
}

void GameWindow::handleKey(const SDL_KeyboardEvent& key) {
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
      renderer.relayout();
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
void GameWindow::queueKeyByte(std::uint8_t byte) { theLink->pushKey(byte); }

void GameWindow::applyDisplayMode() {
  const DisplayMode mode = link.mode();
  if (mode == shownMode) return;
  shownMode = mode;
  if (mode == DisplayMode::mode13h) {
    SDL_ShowWindow(window);
    SDL_RaiseWindow(window);
    redrawWanted = true;
    renderer.relayout();
  } else {
    SDL_HideWindow(window);
  }
}

// The newest frame, drawn when the window shows the game.
void GameWindow::show() {
  redrawWanted = false;
  const std::uint32_t flags = SDL_GetWindowFlags(window);
  if (shownMode != DisplayMode::mode13h || (flags & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN))) return;
  shownSerial = link.take(localFrame, localDac);
  if (!renderer.draw(localFrame, localDac, screenshotWanted ? &captures : nullptr)) {
    link.requestClose();
    return;
  }
  screenshotWanted = false;
  probe::framePresented(shownSerial, localFrame);
}

}  // namespace velmora
