// The item database: "items.dat", 500 records of 165 bytes, read whole once at
// start-up and never written. Every other part reads records through an
// ItemRecord, whose text fields never reach past their ends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "game/item_record.h"

namespace velmora {

constexpr int itemRecordCount = 500;
constexpr std::size_t itemRecordBytes = 165;
constexpr std::size_t itemDatabaseBytes = itemRecordCount * itemRecordBytes;  // 82,500

// Item 0 is no item: an empty inventory or equipment slot. Item 150 heads every
// equipment candidate list; a slot emptied with it holds 150.
constexpr int noItem = 0;
constexpr int nothingEntry = 150;

// The records as they stand in the file; zero beyond the end of a short file.
extern std::uint8_t itemDatabase[itemDatabaseBytes];

// Reads "items.dat" from the current directory; ends the program with the
// fatal "Couldn't open file!" when it can't be opened.
void loadItemDatabase();

// Wherever an item is placed, carried or worn its number is 8 bits wide.
inline int carriedItem(int item) { return item & 0xFF; }

// Read-only view of record n. A number outside 0..499 (no caller passes one)
// reads record 0.
class ItemRecord {
 public:
  explicit ItemRecord(int item);

  std::string_view name() const;  // up to its NUL, never past 20 bytes
  std::string_view text() const;  // up to its NUL, never past 100 bytes
  std::int16_t hpEffect() const { return signed16(itemField::hpEffect); }
  std::int16_t tpEffect() const { return signed16(itemField::tpEffect); }
  std::int16_t agility() const { return signed16(itemField::agility); }
  std::int16_t power() const { return signed16(itemField::power); }
  std::int16_t damage() const { return signed16(itemField::damage); }
  std::int16_t defend() const { return signed16(itemField::defend); }
  std::int16_t goldEffect() const { return signed16(itemField::goldEffect); }
  std::int16_t pickUp() const { return signed16(itemField::pickUp); }
  std::int16_t price() const { return signed16(itemField::price); }
  std::uint8_t kind() const { return bytes[itemField::kind]; }
  std::uint8_t user() const { return bytes[itemField::user]; }
  std::uint8_t shopNumber() const { return bytes[itemField::shopNumber]; }

  // The first hero may wear anything but user 2, the second anything but
  // user 1; every other value means either hero.
  bool offeredTo(int hero) const { return hero == 0 ? user() != 2 : user() != 1; }

 private:
  std::int16_t signed16(std::size_t offset) const {
    return static_cast<std::int16_t>(bytes[offset] | (bytes[offset + 1] << 8));
  }
  const std::uint8_t* bytes;
};

// The text box breaks a text into lines in place, and the breaks stay: the
// one writable view of a record, its text field of itemField::textBytes.
char* itemTextForTextBox(int item);

}  // namespace velmora
