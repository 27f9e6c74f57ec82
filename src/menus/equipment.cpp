/*
 * Lets the player change a hero's five equipment slots. equipMenu asks for the hero,
 * equipmentScreen runs the slot list, and chooseEquipment moves items between a slot and the
 * inventory by way of candidateList, rebuilt for each choice. The shared selection carries the
 * result of each list, with -1 for leaving, so chooseEquipment and equipMenu put it back to their
 * caller's row before they return.
 */
#include "menus/equipment.h"

#include <algorithm>
#include <cstdio>

#include "game/item_database.h"
#include "game/party.h"
#include "menus/scrolling_list.h"
#include "menus/window_layout.h"
#include "platform/frame_buffers.h"
#include "platform/keyboard.h"
#include "ui/cursor.h"
#include "ui/text.h"
#include "ui/window_places.h"

namespace velmora {

std::int16_t candidateList[candidateListSize];

namespace {

// Ties a screen row to the slot it edits and the item kind that fits it, so the code below needs
// no case per slot.
struct SlotRow {
  const char* label;
  std::int16_t PartyMember::*field;
  ItemKind kind;
};

// Stored weapon, armour, shield, gloves, helmet; shown with the helmet first.
constexpr SlotRow slotRows[equipmentRows] = {
    {slotWords[weaponRow], &PartyMember::weapon, ItemKind::weapon},
    {slotWords[armourRow], &PartyMember::armour, ItemKind::armour},
    {slotWords[shieldRow], &PartyMember::shield, ItemKind::shield},
    {slotWords[helmetRow], &PartyMember::helmet, ItemKind::helmet},
    {slotWords[glovesRow], &PartyMember::gloves, ItemKind::gloves},
};

constexpr const char* headings[2] = {"Tobin's Equipment:", "Mireth's Equipment:"};

constexpr int candidateRows = 7;
constexpr int pageX = firstLineX(windowAt(equipmentPlace));
constexpr int statsX = firstLineX(windowAt(itemStatsPlace));
constexpr int candidateX = firstLineX(windowAt(candidateListPlace)), candidateY = 95;
// Same first line and spacing as the names in drawEquipmentPage, 35 + 10 * row; the cursor leaves
// its line if only one of them changes.
constexpr int slotCursorX = 30, slotCursorY = 35, slotStep = 10;

const SlotRow& slotRow(int row) { return slotRows[std::clamp(row, 0, equipmentRows - 1)]; }

std::int16_t candidateAt(int entry) {
  return entry >= 0 && entry < candidateListSize ? candidateList[entry] : std::int16_t{0};
}

void drawFormatted(int x, int y, const char* format, int value) {
  char line[32];
  std::snprintf(line, sizeof line, format, value);
  drawString(x, y, line);
}

void drawNamed(int x, int y, const char* label, std::string_view name) {
  char line[32];
  // The name is a view with a length and need not end in a NUL, hence %.*s. The longest line is 4
  // + 2 + 20 characters and a NUL, 27 of the 32 bytes.
  std::snprintf(line, sizeof line, "%s: %.*s", label, static_cast<int>(name.size()), name.data());
  drawString(x, y, line);
}

// Entry 0 the nothing entry, then each carried item of the slot's kind that
// the hero may wear, in inventory order.
void buildCandidateList(int hero, int row) {
  std::fill(std::begin(candidateList), std::end(candidateList), std::int16_t{0});
  candidateList[0] = nothingEntry;
  int count = 1;
  // At most 1 + 150 = 151 of the 161 entries get filled, so zeros follow the last candidate; the
  // page drawing and the Space test rely on them.
  for (int slot = 0; slot < inventorySlots && count < candidateListSize; ++slot) {
    const ItemRecord record(carriedItem(inventory[slot]));
    if (record.kind() == slotRow(row).kind && record.offeredTo(hero))
      candidateList[count++] = inventory[slot];
  }
}

// The scrolling candidate list; leaves the chosen entry's index in top +
// selection, or selection -1 after Esc.
int runCandidateList(int lastRow, int x, int y, int rowStep, int start) {
  cursorX = static_cast<std::uint8_t>(x);
  cursorY = static_cast<std::uint8_t>(y);
  if (start != -1) selection = static_cast<std::int16_t>(start);
  int top = 0;
  int shown = -1;
  for (;;) {
    if (top + selection != shown) {
      redrawWindow(itemStatsWindow);
      drawItemStats(candidateAt(top + selection));
      shown = top + selection;
    }
    presentCursorFrame();
    stepScrollingList({candidateListWindow, drawCandidatePage, candidateX, candidateY}, lastRow, rowStep,
                      top);
    if (keyDown(key::esc)) {
      selection = -1;
      break;
    }
    // Space on a blank row does nothing. The nothing entry is 150, not 0, and so can be chosen.
    if (keyDown(key::space) && candidateAt(top + selection) != 0) break;
  }
  closeWindow(candidateListWindow);
  return top;
}

}  // namespace

std::int16_t& equipmentSlot(int hero, int row) { return partyMember(hero).*slotRow(row).field; }

void drawItemStats(int item) {
  const ItemRecord record(carriedItem(item));
  const std::string_view name = record.name();
  char line[32];
  std::snprintf(line, sizeof line, "%.*s:", static_cast<int>(name.size()), name.data());
  drawString(statsX, 20, line);
  drawFormatted(statsX, 35, "Damage: %i", record.damage());
  drawFormatted(statsX, 45, "Defend: %i", record.defend());
  drawFormatted(statsX, 55, "Agility: %i", record.agility());
  drawFormatted(statsX, 65, "Power: %i", record.power());
}

// The totals are summed afresh from the item records at each call; no copy is kept, so a changed
// slot needs only a redraw.
void drawEquipmentPage(int hero) {
  setDrawTarget(VSCREEN);
  drawString(pageX, 20, headings[hero == secondHero ? 1 : 0]);
  // Every slot counts, an empty one with the stats of record 0 or 150.
  int attack = 0, defence = 0, agility = 0, power = 0;
  for (int row = 0; row < equipmentRows; ++row) {
    const ItemRecord record(carriedItem(equipmentSlot(hero, row)));
    drawNamed(pageX, 35 + 10 * row, slotRow(row).label, record.name());
    attack += record.damage();
    defence += record.defend();
    agility += record.agility();
    power += record.power();
  }
  drawFormatted(pageX, 90, "Total Attack: %i", attack);
  drawFormatted(pageX, 100, "Total Defence: %i", defence);
  drawFormatted(pageX, 110, "Total Agility: %i", agility);
  drawFormatted(pageX, 120, "Total Power: %i", power);
  presentFrame();
}

void drawCandidatePage(int x, int y, int top) {
  setDrawTarget(VSCREEN);
  for (int row = 0; row < candidateRows; ++row) {
    const std::int16_t item = candidateAt(top + row);
    if (item != 0) drawString(x, y + linePitch * row, ItemRecord(carriedItem(item)).name());
  }
  waitRetrace();
  presentFrame();
}

void equipMenu() {
  delayMs(200);
  for (;;) {
    selectFromList(1, cursorLeftOf(heroLineWindow1), firstLineY(heroLineWindow1), 20, 0);
    if (keyDown(key::space) && selection == firstHero) {
      equipmentScreen(firstHero);
      break;
    } else if (keyDown(key::space) && selection == secondHero) {
      equipmentScreen(secondHero);
      break;
    } else if (selection == -1) {
      break;
    }
  }
  // Esc leaves selection at -1, which would end runMainMenu's loop too; 2 is the EQUIP row.
  selection = 2;
  delayMs(200);
}

void equipmentScreen(int hero) {
  saveWindowBackground(equipmentWindow);
  saveWindowBackground(itemStatsWindow);
  openWindow(equipmentWindow);
  openWindow(itemStatsWindow);
  drawEquipmentPage(hero);
  drawItemStats(equipmentSlot(hero, weaponRow));
  cursorX = slotCursorX;
  cursorY = slotCursorY;
  selection = weaponRow;
  int shown = weaponRow;
  for (;;) {
    setDrawTarget(VSCREEN);
    stepListSelection(equipmentRows - 1, slotStep);
    if (selection == -1) break;
    if (selection != shown) {
      redrawWindow(itemStatsWindow);
      drawItemStats(equipmentSlot(hero, selection));
      shown = selection;
    }
    // chooseEquipment returns with selection on its own row, so at most one
    // of these runs per pass.
    for (int row = 0; row < equipmentRows; ++row)
      if (keyDown(key::space) && selection == row) chooseEquipment(hero, row);
    // The candidate list may have moved the shared cursor; this puts it back beside its slot, for
    // row 3 at y 35 + 30 = 65.
    cursorX = slotCursorX;
    cursorY = static_cast<std::uint8_t>(slotCursorY + slotStep * selection);
  }
  closeWindow(equipmentWindow);
  closeWindow(itemStatsWindow);
}

// The worn item is stored first, then the list is built and the choice taken out. Wearing 12 and
// choosing 30: 12 goes to the first empty slot, 30 is taken from the inventory, and the hero's
// slot changes from 12 to 30. Until a choice is made the hero's slot keeps its number, so Esc has
// only the stored copy to clear.
void chooseEquipment(int hero, int row) {
  std::int16_t& slot = equipmentSlot(hero, row);
  const std::int16_t worn = slot;
  const bool wearing = worn != noItem && worn != nothingEntry;
  // The worn item goes back into the inventory and so is offered again. With
  // every slot taken it can't: it is then kept until a choice frees a slot.
  const int returnedTo = wearing ? storeItem(worn) : -1;
  const bool keptAside = wearing && returnedTo < 0;
  buildCandidateList(hero, row);
  saveWindowBackground(candidateListWindow);
  openWindow(candidateListWindow);
  drawCandidatePage(candidateX, candidateY, 0);

  const int top = runCandidateList(candidateRows - 1, candidateX - 20, candidateY, linePitch, 0);
  if (selection != -1) {
    const int entry = top + selection;
    // With the worn item kept aside, the nothing entry changes nothing: no slot could take that
    // item.
    if (entry != 0) {
      slot = candidateAt(entry);
      const int freed = takeItem(slot);
      // The chosen item has just left this slot, which the item kept aside now fills, so a full
      // inventory stays full.
      if (keptAside && freed >= 0) inventory[freed] = worn;
    } else if (!keptAside) {
      slot = nothingEntry;  // the item taken off stays in the inventory
    }
  } else if (returnedTo >= 0) {
    inventory[returnedTo] = noItem;  // as before the list opened
  }

  redrawWindow(itemStatsWindow);
  // After Esc selection is -1, which equipmentScreen would take as its own end.
  selection = static_cast<std::int16_t>(row);
  drawItemStats(slot);
  // drawItemStats doesn't present; drawing the page last shows both windows.
  redrawWindow(equipmentWindow);
  drawEquipmentPage(hero);
}

}  // namespace velmora
