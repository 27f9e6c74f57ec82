// Small item tables written straight into the game's item database, so that
// each test shows the records it relies on.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "game/item_database.h"
#include "game/item_record.h"

namespace velmora::testing {

struct TestItem {
  const char* name = "";
  const char* text = "";
  std::uint8_t kind = 0;
  std::uint8_t user = 0;
  std::int16_t hpEffect = 0, tpEffect = 0, goldEffect = 0;
  std::int16_t agility = 0, power = 0, damage = 0, defend = 0;
  std::int16_t price = 0;
};

inline void put16(std::uint8_t* record, std::size_t offset, std::int16_t value) {
  record[offset] = static_cast<std::uint8_t>(value & 0xFF);
  record[offset + 1] = static_cast<std::uint8_t>((static_cast<std::uint16_t>(value) >> 8) & 0xFF);
}

// Texts are copied up to their field's size; a name of 20 characters fills
// its field with no NUL.
inline void putItem(int number, const TestItem& item) {
  std::uint8_t* record = itemDatabase + number * itemRecordBytes;
  std::memset(record, 0, itemRecordBytes);
  std::memcpy(record + itemField::name, item.name, std::min(std::strlen(item.name), itemField::nameBytes));
  std::memcpy(record + itemField::text, item.text, std::min(std::strlen(item.text), itemField::textBytes));
  record[itemField::kind] = item.kind;
  record[itemField::user] = item.user;
  put16(record, itemField::hpEffect, item.hpEffect);
  put16(record, itemField::tpEffect, item.tpEffect);
  put16(record, itemField::goldEffect, item.goldEffect);
  put16(record, itemField::agility, item.agility);
  put16(record, itemField::power, item.power);
  put16(record, itemField::damage, item.damage);
  put16(record, itemField::defend, item.defend);
  put16(record, itemField::price, item.price);
}

// An empty table but for the nothing entry, named as the game's data names it.
inline void clearItemTable() {
  std::memset(itemDatabase, 0, sizeof itemDatabase);
  putItem(nothingEntry, {.name = "- Nothing -"});
}

}  // namespace velmora::testing
