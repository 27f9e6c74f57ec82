/*
 * Sets the game up once on a headless machine, with the three screen buffers held here, and then
 * does one frame's work per call; prepareGame must have returned true before mapFrame, firePass or
 * typedCharacter is called, because they draw into the buffers it hands out.
 */
#include "frame_work.h"

#include <unistd.h>

#include <cstring>
#include <vector>

#include "assets/assets.h"
#include "machines/headless/headless_machine.h"
#include "platform/frame_buffers.h"
#include "platform/keyboard.h"
#include "platform/palette.h"
#include "title/fire.h"
#include "ui/text.h"
#include "world/map.h"
#include "world/map_drawing.h"
#include "world/view.h"

namespace velmora::bench {

namespace {
std::vector<std::uint8_t> vscreen(vscreenBytes), vscreen2(vscreen2Bytes), intro(introScreenBytes);
}  // namespace

bool prepareGame(const char* dataDirectory) {
  // Static because the installed machine must outlive this call; the lambda fills in the options
  // before the constructor takes them.
  static HeadlessMachine machine([] {
    HeadlessOptions options;
    options.maxRefreshes = INT64_MAX / 2;
    options.echoConsole = false;
    return options;
  }());
  std::string error;
  if (!machine.open(error)) return false;
  installMachine(&machine);
  VSCREEN = vscreen.data();
  VSCREEN2 = vscreen2.data();
  IntroScreen = intro.data();
  installKeyboard();
  keyboardInterrupt(key::leftShift);  // typing without its 50 ms pause
  if (chdir(dataDirectory) != 0) return false;
  viewX = startViewX;
  viewY = startViewY;
  loadMap("maps.001");
  std::memset(fireBuffer, 0, sizeof fireBuffer);
  return true;
}

void mapFrame() {
  setDrawTarget(VSCREEN2);
  drawMapFrame(false, 0, 0);
}

void firePass() {
  setDrawTarget(VSCREEN);
  burnPass();
}

void typedCharacter() {
  setDrawTarget(VSCREEN);
  typewriteLine("W", 58, 128);
}

}  // namespace velmora::bench
