// The party: two heroes who share one inventory and one purse.
#pragma once

#include <cstdint>

namespace velmora {

struct PartyMember {
  char name[20];  // NUL-terminated, at most 19 characters
  std::int16_t hp;
  std::int16_t tp;
  std::int16_t hpMax;
  std::int16_t tpMax;
  std::int16_t strength;
  std::int16_t agility;
  std::int16_t stamina;
  std::int16_t vitality;
  std::int16_t experience;
  std::int16_t neededForLevelUp;
  std::int16_t level;
  // The hero's walking state on the map; only the first hero's is used.
  std::uint8_t facing;  // 0 right, 2 left, 4 down, 6 up
  std::uint8_t walkFrame;
  std::uint8_t walkCounter;
  std::uint8_t walkPeriod;
  // Equipment slots: item numbers, 0 never filled, 150 emptied on the screen.
  std::int16_t weapon;
  std::int16_t armour;
  std::int16_t shield;
  std::int16_t gloves;
  std::int16_t helmet;
};

constexpr int firstHero = 0, secondHero = 1;
constexpr int inventorySlots = 150;
constexpr int usableInventorySlots = 140;  // addItem and removeItem use slots 0..139

extern PartyMember party[2];
extern std::int16_t inventory[inventorySlots];
extern std::int32_t gold;

// Both heroes' starting values, an empty inventory and the starting gold.
void initParty();

// Stores the low 8 bits of the item number in the first empty slot 0..139;
// false when every one of them is taken. The world's pick-up uses that to
// leave the item where it lies, a shop to take no gold for it.
bool addItem(int item);

// Empties the first slot 0..139 holding the item (low 8 bits), if any.
void removeItem(int item);

// addItem and removeItem telling which slot they filled or emptied; -1 when
// there was none.
int storeItem(int item);
int takeItem(int item);

// An inventory slot; 0 (empty) for a number outside 0..149.
inline std::int16_t inventoryAt(int slot) { return slot >= 0 && slot < inventorySlots ? inventory[slot] : 0; }

// The hero's record: the second for secondHero, the first for anything else.
inline PartyMember& partyMember(int hero) { return party[hero == secondHero ? secondHero : firstHero]; }

// Adds to the gold; a sum beyond the 32-bit range stops at its limit.
void changeGold(std::int32_t amount);

}  // namespace velmora
