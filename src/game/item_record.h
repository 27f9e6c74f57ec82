// The layout of one 165-byte ItemRecord of "items.dat": little-endian, signed
// 16-bit numbers, fixed text fields. The game and the item compiler both read
// records through these offsets.
#pragma once

#include <cstddef>
#include <cstdint>

namespace velmora::itemField {

constexpr std::size_t name = 0, nameBytes = 20;
constexpr std::size_t text = 20, textBytes = 100;
constexpr std::size_t hpEffect = 120;
constexpr std::size_t tpEffect = 122;
constexpr std::size_t agility = 126;
constexpr std::size_t power = 132;
constexpr std::size_t damage = 134;
constexpr std::size_t defend = 136;
constexpr std::size_t goldEffect = 140;
constexpr std::size_t pickUp = 148;
constexpr std::size_t price = 156;
constexpr std::size_t kind = 159;        // 8-bit ItemKind
constexpr std::size_t user = 160;        // 8-bit: 1 first hero only, 2 second hero only
constexpr std::size_t shopNumber = 161;  // 8-bit

}  // namespace velmora::itemField

namespace velmora {

enum ItemKind : std::uint8_t { usable = 1, weapon = 2, armour = 3, shield = 4, helmet = 5, gloves = 6 };

}  // namespace velmora
