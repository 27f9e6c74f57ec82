// The item table: "items.dat" as a CSV that any spreadsheet opens, and back.
// One row a record that is not all zero; a column a field of the record.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace velmora::items {

constexpr int recordCount = 500;
constexpr std::size_t recordBytes = 165;
constexpr std::size_t fileBytes = recordCount * recordBytes;

// Where a table gave its records, for messages about a record as a whole.
struct TableLayout {
  std::vector<int> lineOf = std::vector<int>(recordCount, 0);  // 0: the record is not listed
  std::vector<std::string> header;                             // the column names, in order

  // The 1-based column of a field, 0 when the header lacks it.
  int columnOf(const std::string& field) const;
};

// One row of a CSV file: the line it starts on and its fields.
struct CsvRow {
  int line;
  std::vector<std::string> fields;
};

// Splits CSV text into rows, every row with its line. On a fault returns
// false with "line L: fault" (or "line L, column C: ...") in fault.
// A value as a message quotes it: bytes that a terminal would not show
// (control bytes, NUL, anything past ASCII) are written \xNN.
std::string shown(const std::string& value);

bool splitCsv(const std::string& text, std::vector<CsvRow>& rows, std::string& fault);

// Compiles CSV text into the 82,500 bytes of "items.dat". On a fault returns
// false with one line in error: "<source>: line L, column C (field): fault".
// Only the format is checked here; checkItemTable holds the game's rules.
bool compileItemTable(const std::string& csv, const std::string& source, std::vector<std::uint8_t>& file,
                      std::string& error, TableLayout* layout = nullptr);

// Writes the CSV of an "items.dat" (shorter files read as zero past their end;
// bytes past 82,500 are ignored, as the game ignores them). compileItemTable of
// the result gives the first 82,500 bytes back exactly.
std::string decompileItemTable(const std::vector<std::uint8_t>& file);

}  // namespace velmora::items
