// The item database: "items.dat", 500 records of 165 bytes, read whole once at
// start-up and never written.
#pragma once

#include <cstddef>
#include <cstdint>

namespace velmora {

constexpr int itemRecordCount = 500;
constexpr std::size_t itemRecordBytes = 165;
constexpr std::size_t itemDatabaseBytes = itemRecordCount * itemRecordBytes;  // 82,500

// The records as they stand in the file; zero beyond the end of a short file.
extern std::uint8_t itemDatabase[itemDatabaseBytes];

// Reads "items.dat" from the current directory; ends the program with the
// fatal "Couldn't open file!" when it can't be opened.
void loadItemDatabase();

}  // namespace velmora
