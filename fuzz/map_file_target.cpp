// A map file, the fuzz bytes laid over a real one, loaded and played without
// keys: the hero faces, talks, acts and steps in every direction at the start
// and at every exit destination, the townspeople walk, and finally the first
// exit found in the layer is taken.
#include "app/lifecycle.h"
#include "game/party.h"
#include "platform/keyboard.h"
#include "targets.h"
#include "world/exploration.h"
#include "world/map.h"
#include "world/map_drawing.h"
#include "world/townspeople.h"
#include "world/view.h"

namespace velmora::fuzz {

namespace {

void lookAround(int idleFrames) {
  PartyMember& hero = party[firstHero];
  void (*const steps[4])() = {stepRight, stepLeft, stepDown, stepUp};
  for (int direction = 0; direction < 4; ++direction) {
    hero.facing = static_cast<std::uint8_t>(2 * direction);
    interact();
    talkToTownsperson();
    steps[direction]();
  }
  for (int frame = 0; frame < idleFrames; ++frame) drawMapFrame(false, 0, 0);
}

void playMap() {
  startUp();
  viewX = 13;
  viewY = 8;
  loadMap("maps.001");
  drawMapFrame(true, 0, 0);
  // Long enough for every townsperson to decide and finish a few steps.
  lookAround(96);
  for (int exit = 1; exit < exitCount; ++exit) {
    const int column = readInt16(exitDestX + exit * 2), row = readInt16(exitDestY + exit * 2);
    if (!insideGrid(column, row)) continue;
    viewX = static_cast<std::int16_t>(column - 10);
    viewY = static_cast<std::int16_t>(row - 7);
    lookAround(0);
  }
  for (int column = 0; column < mapColumns; ++column)
    for (int row = 0; row < mapRows; ++row)
      if (exitAt(column, row) != 0) {
        viewX = static_cast<std::int16_t>(column - 10);
        viewY = static_cast<std::int16_t>(row - 7);
        checkExit();
        lookAround(0);
        shutDown();
        return;
      }
  shutDown();
}

}  // namespace

Outcome runMapFile(const std::uint8_t* data, std::size_t size) {
  writeDataFile("items.dat", baseItems());
  writeDataFile("maps.001", laidOver(baseMap(), data, size));
  // Space passes every text box, Left Shift types it fast, Esc leaves every
  // shop at once.
  return runGame(heldFromStart({key::space, key::esc, key::leftShift}), 20000, playMap);
}

}  // namespace velmora::fuzz
