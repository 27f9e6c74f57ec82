// "intro.tdx", the fuzz bytes laid over the real one, read by the title screen:
// the band is built from its tiles and scrolls until Enter, held from the
// start, ends the screen after its first line.
#include "app/lifecycle.h"
#include "platform/keyboard.h"
#include "targets.h"
#include "title/title_sequence.h"

namespace velmora::fuzz {

namespace {

void showTitleScreen() {
  startUp();
  runTitleScreen();
  shutDown();
}

}  // namespace

Outcome runIntro(const std::uint8_t* data, std::size_t size) {
  writeDataFile("items.dat", baseItems());
  writeDataFile("intro.tdx", laidOver(baseIntro(), data, size));
  return runGame(heldFromStart({key::enter}), 1000, showTitleScreen);
}

}  // namespace velmora::fuzz
