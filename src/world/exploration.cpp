/*
 * Turns the held keys, pass after pass, into actions on the map, a step or an idle frame, and the
 * main menu, until Esc ends the loop.
 */
#include "world/exploration.h"

#include "game/party.h"
#include "menus/main_menu.h"
#include "platform/keyboard.h"
#include "world/interaction.h"
#include "world/map.h"
#include "world/map_drawing.h"
#include "world/movement.h"
#include "world/townspeople.h"
#include "world/transitions.h"
#include "world/view.h"

namespace velmora {

void runExploration() { exploreMap(startMapFile, startViewX, startViewY); }

void exploreMap(const char* fileName, std::int16_t firstViewX, std::int16_t firstViewY) {
  viewX = firstViewX;
  viewY = firstViewY;
  loadMap(fileName);
  drawMapFrame(true, 0, 0);
  for (;;) {
    if (keyDown(key::esc)) return;
    checkExit();
    stepSize = keyDown(key::leftShift) ? 2 : 1;
    // Handled before the arrows, so interact uses the facing left by an earlier pass, not that of
    // an arrow pressed now.
    if (keyDown(key::space)) {
      interact();
      talkToTownsperson();
    }
    // The first held arrow decides: there is no diagonal walking.
    PartyMember& hero = party[firstHero];
    if (keyDown(key::right)) {
      hero.facing = facingRight;
      stepRight();
    } else if (keyDown(key::left)) {
      hero.facing = facingLeft;
      stepLeft();
    } else if (keyDown(key::down)) {
      hero.facing = facingDown;
      stepDown();
    } else if (keyDown(key::up)) {
      hero.facing = facingUp;
      stepUp();
    } else {
      // Standing still needs a frame too: drawMapFrame also advances the townspeople, who would
      // otherwise freeze.
      drawMapFrame(false, 0, 0);
    }
    if (keyDown(key::tab)) {
      openMainMenu();
      runMainMenu();
      closeMainMenu();
    }
  }
}

}  // namespace velmora
