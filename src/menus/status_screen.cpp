/*
 * Shows one hero's values at a time on a page drawn into VSCREEN and then presented. The menu loop
 * alternates between a choice beside the hero lines and the page, which stays until waitForSpace
 * returns. The choice arrives through the shared selection variable, where -1 ends the loop, 0
 * shows firstHero and other values show secondHero.
 */
#include "menus/status_screen.h"

#include <cstdio>

#include "game/party.h"
#include "menus/window_layout.h"
#include "platform/frame_buffers.h"
#include "records/text_field.h"
#include "ui/cursor.h"
#include "ui/text.h"

namespace velmora {

void drawStatusPage(int hero, int y) {
  const PartyMember& member = partyMember(hero);
  const std::string_view name = fieldText(member.name, sizeof member.name);
  setDrawTarget(VSCREEN);
  char line[48];
  // The name is a view with its own length, so that length is passed as the precision and no
  // terminating null is needed.
  std::snprintf(line, sizeof line, "%.*s: Level %i", static_cast<int>(name.size()), name.data(),
                member.level);
  drawCentredString(y, line);
  // The heading stands 17 pixels above the first value, the values 12 apart.
  const struct {
    const char* format;
    int first, second;
  } values[] = {
      {"Hitpoints: %i/%i", member.hp, member.hpMax},
      {"Techpoints: %i/%i", member.tp, member.tpMax},
      {"Strength: %i", member.strength, 0},
      {"Agility: %i", member.agility, 0},
      {"Stamina: %i", member.stamina, 0},
      {"Vitality: %i", member.vitality, 0},
      {"Experience: %i", member.experience, 0},
      {"Needed for level up: %i", member.neededForLevelUp, 0},
  };
  // With y at 40 the first value stands at 57 and the eighth at 57 + 7 * 12 = 141.
  int row = y + 17;
  for (const auto& value : values) {
    // Formats with a single %i ignore the second argument, which is why those rows carry a 0.
    std::snprintf(line, sizeof line, value.format, value.first, value.second);
    drawCentredString(row, line);
    row += 12;
  }
  waitRetrace();
  presentFrame();
}

void statusMenu() {
  delayMs(200);
  for (;;) {
    selectFromList(1, cursorLeftOf(heroLineWindow1), firstLineY(heroLineWindow1), 20, 0);
    delayMs(200);
    setDrawTarget(VSCREEN);
    if (selection == -1) break;
    saveWindowBackground(statusWindow);
    openWindow(statusWindow);
    drawStatusPage(selection == 0 ? firstHero : secondHero, firstLineY(statusWindow));
    waitForSpace();
    closeWindow(statusWindow);
  }
  // The loop ends with -1 in selection, so it is set again for the caller.
  selection = 1;
  delayMs(200);
}

}  // namespace velmora
