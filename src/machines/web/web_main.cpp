// velmora.js and velmora.wasm: the game in a web page. The data files are
// preloaded into the file system's root, the current directory of the run.
// The functions below are what the page's script calls; the last ones let
// the browser tests and the figures look at the keyboard, the clock, the
// frames and the hero.
#include <emscripten.h>

#include <cstdint>
#include <string>

#include "app/program.h"
#include "app/version.h"
#include "machines/web/web_machine.h"
#include "platform/files.h"
#include "platform/keyboard.h"
#include "world/view.h"

// clang-format off
// The page's choice on the end screen or at load: go on with the newest session.
EM_JS(int, pageContinues, (), { return Module.continueSession ? 1 : 0; });
// clang-format on

namespace {
velmora::WebMachine webMachine;  // too large for the stack; lives for the run
// The page mounts the browser's storage here before the game starts.
constexpr const char* sessionsFolder = "/sessions";
}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void velmora_key(int code, int pressed) {
  if (code > 0 && code < 256) webMachine.keyEvent(static_cast<std::uint8_t>(code), pressed != 0);
}

EMSCRIPTEN_KEEPALIVE void velmora_hold_key(int code, int source, int held) {
  if (code > 0 && code < 256) webMachine.holdKey(static_cast<std::uint8_t>(code), source, held != 0);
}

EMSCRIPTEN_KEEPALIVE void velmora_release_source(int source) { webMachine.releaseSource(source); }

EMSCRIPTEN_KEEPALIVE void velmora_pause_key() { webMachine.pausePressed(); }

EMSCRIPTEN_KEEPALIVE void velmora_release_all_keys() { webMachine.releaseAllKeys(); }

EMSCRIPTEN_KEEPALIVE int velmora_set_picture_size(int width, int height) {
  return webMachine.setPictureSize(width, height) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE int velmora_factor() { return webMachine.factor(); }

EMSCRIPTEN_KEEPALIVE int velmora_max_picture_width() { return velmora::WebMachine::maxPictureWidth; }

EMSCRIPTEN_KEEPALIVE int velmora_max_picture_height() { return velmora::WebMachine::maxPictureHeight; }

EMSCRIPTEN_KEEPALIVE const std::uint32_t* velmora_frame_colours() { return webMachine.frameColours(); }

EMSCRIPTEN_KEEPALIVE int velmora_render_frame() { return webMachine.renderFrame() ? 1 : 0; }

EMSCRIPTEN_KEEPALIVE int velmora_first_drawn_row() { return webMachine.firstDrawnRow(); }

EMSCRIPTEN_KEEPALIVE int velmora_last_drawn_row() { return webMachine.lastDrawnRow(); }

EMSCRIPTEN_KEEPALIVE const std::uint32_t* velmora_frame_pixels() { return webMachine.framePixels(); }

EMSCRIPTEN_KEEPALIVE int velmora_key_state(int code) {
  return code >= 0 && code < 256 ? velmora::KeyTable[code].load(std::memory_order_relaxed) : 0;
}

EMSCRIPTEN_KEEPALIVE std::uint32_t velmora_refreshes_waited() { return webMachine.refreshesWaited(); }

EMSCRIPTEN_KEEPALIVE std::uint32_t velmora_frames_presented() { return webMachine.framesPresented(); }

EMSCRIPTEN_KEEPALIVE std::uint32_t velmora_frames_drawn() { return webMachine.framesDrawn(); }

EMSCRIPTEN_KEEPALIVE void velmora_discard_session() { webMachine.discardSession(); }

EMSCRIPTEN_KEEPALIVE int velmora_hero_column() { return velmora::heroColumn(); }

EMSCRIPTEN_KEEPALIVE int velmora_hero_row() { return velmora::heroRow(); }

}  // extern "C"

int main() {
  velmora::files::guardStandardStreams();
  webMachine.prepareSession(sessionsFolder, pageContinues() != 0,
                            std::string("Velmora ") + velmora::versionString + " session",
                            velmora::versionString);
  return webMachine.run(velmora::runProgram);
}
