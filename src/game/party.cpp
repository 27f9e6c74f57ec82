/*
 * Holds the two heroes, their shared inventory and their gold as globals, with the functions that
 * change them. A slot holding 0 is empty, so storing and taking are first-match searches over the
 * same 140 slots; addItem and removeItem are those searches without the slot number.
 */
#include "game/party.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "game/item_database.h"

namespace velmora {

PartyMember party[2];
std::int16_t inventory[inventorySlots];
std::int32_t gold = 0;

namespace {

void setName(PartyMember& member, const char* name) {
  // strncpy writes at most 19 bytes here, so the zeroed twentieth byte keeps even a cut name
  // NUL-terminated.
  std::memset(member.name, 0, sizeof member.name);
  std::strncpy(member.name, name, sizeof member.name - 1);
}

}  // namespace

void initParty() {
  PartyMember& tobin = party[firstHero];
  setName(tobin, "Tobin");
  tobin.hp = 1110;
  tobin.tp = 5;
  tobin.hpMax = 1150;
  tobin.tpMax = 25;
  tobin.strength = 15;
  tobin.agility = 7;
  tobin.stamina = 5;
  tobin.vitality = 9;
  tobin.experience = 0;
  tobin.neededForLevelUp = 150;
  tobin.level = 1;

  PartyMember& mireth = party[secondHero];
  setName(mireth, "Mireth");
  mireth.hp = 1120;  // above its maximum, as the game starts it
  mireth.tp = 10;
  mireth.hpMax = 1100;
  mireth.tpMax = 50;
  mireth.strength = 11;
  mireth.agility = 9;
  mireth.stamina = 8;
  mireth.vitality = 5;
  mireth.experience = 0;
  mireth.neededForLevelUp = 125;
  mireth.level = 1;

  for (PartyMember& member : party)
    member.weapon = member.armour = member.shield = member.gloves = member.helmet = 0;
  std::memset(inventory, 0, sizeof inventory);
  gold = 27650;
}

int storeItem(int item) {
  const auto number = static_cast<std::int16_t>(carriedItem(item));
  for (int slot = 0; slot < usableInventorySlots; ++slot)
    if (inventory[slot] == 0) {
      inventory[slot] = number;
      return slot;
    }
  return -1;
}

int takeItem(int item) {
  const auto number = static_cast<std::int16_t>(carriedItem(item));
  for (int slot = 0; slot < usableInventorySlots; ++slot)
    if (inventory[slot] == number) {
      // Only the first copy goes: with item 12 in slots 3 and 8, slot 3 is emptied and returned
      // while slot 8 stays.
      inventory[slot] = 0;
      return slot;
    }
  return -1;
}

bool addItem(int item) { return storeItem(item) >= 0; }

void removeItem(int item) { takeItem(item); }

void changeGold(std::int32_t amount) {
  // Added in 64 bits because a 32-bit sum could overflow before the clamp saw it.
  const std::int64_t sum = std::int64_t{gold} + amount;
  gold = static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, INT32_MIN, INT32_MAX));
}

}  // namespace velmora
