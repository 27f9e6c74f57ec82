/*
 * Draws the party menu over the map and runs it until selection becomes -1. Opening saves the
 * background under each window before drawing it, and closing relies on those saves, so
 * openMainMenu, runMainMenu and closeMainMenu belong together in that order. The shared selection
 * carries the chosen row between the list and the sub-menus.
 */
#include "menus/main_menu.h"

#include <cstdio>
#include <cstring>

#include "game/party.h"
#include "menus/equipment.h"
#include "menus/items_menu.h"
#include "menus/status_screen.h"
#include "platform/frame_buffers.h"
#include "records/text_field.h"
#include "ui/cursor.h"
#include "ui/text.h"

namespace velmora {

namespace {

// Spaces both the words and the cursor's rows, so the two stay aligned.
constexpr int menuWordPitch = 12;

}  // namespace

void drawMenuWords(int x, int y) {
  // Same order as MainMenuEntry, because the row picked is compared with those values.
  static constexpr const char* words[] = {"ITEMS", "STATUS", "EQUIP", "TECH", "OPTIONS", "SAVE"};
  setDrawTarget(VSCREEN);
  for (int row = 0; row < 6; ++row) drawString(x, y + menuWordPitch * row, words[row]);
  waitRetrace();
  presentFrame();
}

void drawGold(int x, int y) {
  setDrawTarget(VSCREEN);
  char amount[16];
  // The length sets the start column: 250 has three digits, so it starts at 40 + 8 * 4 = 72 and
  // ends at 96.
  const int length = std::snprintf(amount, sizeof amount, "%li", static_cast<long>(gold));
  drawString(x, y, "Gold:");
  // Right-aligned to eight-pixel characters; seven or more start over the label.
  drawString(40 + 8 * (7 - length), y, amount);
  waitRetrace();
  presentFrame();
}

void drawPartySummary(int hero, int x, int y) {
  const PartyMember& member = partyMember(hero);
  const std::string_view name = fieldText(member.name, sizeof member.name);
  setDrawTarget(VSCREEN);
  char nameLine[24];
  // The precision bounds the read to the name's own length. The returned length counts the colon,
  // so a four-letter name puts the points at x + 40.
  const int length =
      std::snprintf(nameLine, sizeof nameLine, "%.*s:", static_cast<int>(name.size()), name.data());
  drawString(x, y, nameLine);
  char points[48];
  std::snprintf(points, sizeof points, "HP %i/%i TP %i/%i", member.hp, member.hpMax, member.tp, member.tpMax);
  drawString(x + 8 * length, y, points);
  waitRetrace();
  presentFrame();
}

// Saves no backgrounds: a save here would capture the open windows instead of the map that
// closeMainMenu has to put back.
void redrawPartySummaries() {
  openWindow(heroLineWindow1);
  drawPartySummary(firstHero, firstLineX(heroLineWindow1), firstLineY(heroLineWindow1));
  openWindow(heroLineWindow2);
  drawPartySummary(secondHero, firstLineX(heroLineWindow2), firstLineY(heroLineWindow2));
}

void openMainMenu() {
  setDrawTarget(VSCREEN);
  saveWindowBackground(menuWordsWindow);
  openWindow(menuWordsWindow);
  drawMenuWords(firstLineX(menuWordsWindow), firstLineY(menuWordsWindow));
  saveWindowBackground(goldWindow);
  openWindow(goldWindow);
  drawGold(firstLineX(goldWindow), firstLineY(goldWindow));
  saveWindowBackground(heroLineWindow1);
  openWindow(heroLineWindow1);
  drawPartySummary(firstHero, firstLineX(heroLineWindow1), firstLineY(heroLineWindow1));
  saveWindowBackground(heroLineWindow2);
  openWindow(heroLineWindow2);
  drawPartySummary(secondHero, firstLineX(heroLineWindow2), firstLineY(heroLineWindow2));
}

void runMainMenu() {
  selection = itemsEntry;
  while (selection != -1) {
    // Starts on the current selection, so after EQUIP (2) the cursor is back 24 pixels below the
    // first word.
    selectFromList(saveEntry, cursorLeftOf(menuWordsWindow),
                   selection * menuWordPitch + firstLineY(menuWordsWindow), menuWordPitch, selection);
    // Each sub-menu returns with selection on its own entry, so at most one
    // runs per pass; TECH, OPTIONS and SAVE run nothing.
    if (selection == statusEntry) statusMenu();
    if (selection == itemsEntry) itemsMenu();
    if (selection == equipEntry) equipMenu();
  }
}

// Reverse of the opening order, so any overlapped background is restored last.
void closeMainMenu() {
  closeWindow(heroLineWindow2);
  closeWindow(heroLineWindow1);
  closeWindow(goldWindow);
  closeWindow(menuWordsWindow);
}

}  // namespace velmora
