#include "game/item_effects.h"

#include <algorithm>
#include <cstdint>

#include "game/item_database.h"
#include "game/party.h"

namespace velmora {

namespace {

// The sum is capped at the maximum, with no lower bound; beyond the 16-bit
// range it stops at the limit instead of wrapping round to the other sign.
std::int16_t cappedSum(std::int16_t value, std::int16_t effect, std::int16_t maximum) {
  int sum = value + effect;
  if (sum > maximum) sum = maximum;
  return static_cast<std::int16_t>(std::clamp(sum, INT16_MIN, INT16_MAX));
}

}  // namespace

void useItem(int hero, int item) {
  const ItemRecord record(carriedItem(item));
  PartyMember& member = partyMember(hero);
  member.hp = cappedSum(member.hp, record.hpEffect(), member.hpMax);
  member.tp = cappedSum(member.tp, record.tpEffect(), member.tpMax);
  changeGold(record.goldEffect());
  removeItem(item);
}

}  // namespace velmora
