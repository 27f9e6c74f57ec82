// The equipment screens: a hero's five slots with the names worn and the
// totals over them, a stats window for one item, and the list of carried
// items that fit a chosen slot, headed by the nothing entry.
#pragma once

#include <cstdint>

namespace velmora {

// Screen rows of the slot list, in the order the screens show them.
enum EquipmentRow { weaponRow = 0, armourRow, shieldRow, helmetRow, glovesRow };
constexpr int equipmentRows = 5;

// The word before each slot's item name on the page, "Wpn: %s" and so on.
constexpr const char* slotWords[equipmentRows] = {"Wpn", "Armr", "Shld", "Hlmt", "Glvs"};

// Entry 0 is the nothing entry, then the candidates in inventory order, then 0.
constexpr int candidateListSize = 161;
extern std::int16_t candidateList[candidateListSize];

// The item number in the hero's slot of the given row.
std::int16_t& equipmentSlot(int hero, int row);

// The main menu's EQUIP entry; returns with selection 2.
void equipMenu();

// One hero's slot list, until Esc.
void equipmentScreen(int hero);

// Builds candidateList for the slot of the given row and runs the list.
void chooseEquipment(int hero, int row);

// The heading, the five slots and the four totals. Presents.
void drawEquipmentPage(int hero);

// The item's name and four stats in the stats window. Does not present.
void drawItemStats(int item);

// Candidates top..top+6 from (x, y), 13 pixels apart. Presents.
void drawCandidatePage(int x, int y, int top);

}  // namespace velmora
