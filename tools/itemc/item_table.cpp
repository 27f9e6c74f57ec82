#include "item_table.h"

#include <csv.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>

#include "game/item_record.h"

namespace velmora::items {

namespace {

enum class FieldType { number, text, signed16, byte, kind, extra };

struct Column {
  const char* name;
  FieldType type;
  // Counted from the start of the record. For number and extra the 0 is only a filler, since
  // neither has one fixed place there.
  std::size_t offset;
  std::size_t bytes;  // text fields
};

// The column order of the CSV the decompiler writes; the compiler takes the
// columns in any order.
constexpr Column columns[] = {
    {"number", FieldType::number, 0, 0},
    {"name", FieldType::text, itemField::name, itemField::nameBytes},
    {"text", FieldType::text, itemField::text, itemField::textBytes},
    {"kind", FieldType::kind, itemField::kind, 0},
    {"user", FieldType::byte, itemField::user, 0},
    {"hpEffect", FieldType::signed16, itemField::hpEffect, 0},
    {"tpEffect", FieldType::signed16, itemField::tpEffect, 0},
    {"goldEffect", FieldType::signed16, itemField::goldEffect, 0},
    {"agility", FieldType::signed16, itemField::agility, 0},
    {"power", FieldType::signed16, itemField::power, 0},
    {"damage", FieldType::signed16, itemField::damage, 0},
    {"defend", FieldType::signed16, itemField::defend, 0},
    {"pickUp", FieldType::signed16, itemField::pickUp, 0},
    {"price", FieldType::signed16, itemField::price, 0},
    {"shopNumber", FieldType::byte, itemField::shopNumber, 0},
    {"extra", FieldType::extra, 0, 0},
};
constexpr int columnCount = sizeof columns / sizeof columns[0];

// Indexed by the kind byte, 1 to 6. Entry 0 is null because kind 0 has no word, so lookups must
// stay off it; kinds outside 1 to 6 travel as numbers.
constexpr const char* kindNames[] = {nullptr, "usable", "weapon", "armour", "shield", "helmet", "gloves"};

// What the two CSV callbacks and splitCsv share: the finished rows, the row still being filled,
// and the line reached in the text.
struct Reader {
  std::vector<CsvRow> rows;
  CsvRow current;
  int line = 1;
};

// Runs at the end of a field. The length has to be used, because the CSV reader does not end the
// field with a NUL.
void onField(void* data, std::size_t length, void* context) {
  auto* reader = static_cast<Reader*>(context);
  reader->current.fields.emplace_back(static_cast<const char*>(data), length);
}

// Runs at the end of a row and hands over the fields gathered since the last one. The int is the
// character that ended the row, which nothing here needs.
void onRow(int, void* context) {
  auto* reader = static_cast<Reader*>(context);
  reader->rows.push_back(std::move(reader->current));
  // A moved-from vector has no promised contents, so the next row starts from a fresh one.
  reader->current = CsvRow{};
}

// Faults a spreadsheet would not show: the byte-order mark some editors put
// first, and the UTF-16 some save as "Unicode text".
bool invisibleStart(const std::string& text, std::string& fault) {
  // Left in, these three bytes would become part of the first column's name, which would then
  // match no field.
  if (text.starts_with("\xEF\xBB\xBF")) {
    fault = "line 1: a UTF-8 byte-order mark starts the file; save it without one";
    return true;
  }
  // Either byte order. This comes before the NUL check in splitCsv, because ASCII text in UTF-16
  // has a zero in every second byte and would be refused there with a less helpful message.
  if (text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF")) {
    fault = "line 1: a UTF-16 byte-order mark starts the file; save it as a plain ASCII CSV";
    return true;
  }
  return false;
}

}  // namespace

// A value as a message quotes it: bytes that a terminal would not show
// (control bytes, NUL, anything past ASCII) are written \xNN.
std::string shown(const std::string& value) {
  std::string text = "'";
  for (char c : value) {
    // Unsigned, so that a byte above 127 is not widened as a negative number: 0xE9 is written
    // \xE9.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 32 || byte > 126) {
      char code[8];
      std::snprintf(code, sizeof code, "\\x%02X", byte);
      text += code;
    } else {
      text += c;
    }
  }
  return text + "'";
}

// Feeds the text to the CSV reader and gathers rows through onField and onRow. The caller's rows
// are replaced only on success, and once the parser has started, every way out frees it.
bool splitCsv(const std::string& text, std::vector<CsvRow>& rows, std::string& fault) {
  if (invisibleStart(text, fault)) return false;
  csv_parser parser;
  // Strict mode refuses a stray quote in a field, and strict finishing refuses a quoted field
  // still open when the text ends; without them both would pass as text.
  if (csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI) != 0) {
    fault = "cannot start the CSV reader";
    return false;
  }
  Reader reader;
  reader.current.line = 1;
  // One byte at a time, so that every row knows the line it starts on.
  bool rowStarting = true;
  for (char c : text) {
    if (rowStarting && c != '\n' && c != '\r') {
      reader.current.line = reader.line;
      rowStarting = false;
    }
    if (c == '\0') {
      // Before the CSV reader sees it: it would take the byte as text, or
      // call the row malformed without saying why.
      const std::size_t column = reader.current.fields.size() + 1;
      // The column is the number of finished fields plus the one being read, so after two complete
      // fields the NUL is in column 3. Its name can be added only once the header row is complete.
      fault = "line " + std::to_string(reader.line) + ", column " + std::to_string(column);
      if (!reader.rows.empty() && column <= reader.rows[0].fields.size())
        fault += " (" + reader.rows[0].fields[column - 1] + ")";
      fault += ": a NUL byte (0x00), which no editor shows; remove it";
      csv_free(&parser);
      return false;
    }
    const std::size_t before = reader.rows.size();
    // csv_parse returns how many bytes it took, so anything but 1 is a fault.
    if (csv_parse(&parser, &c, 1, onField, onRow, &reader) != 1) {
      fault = "line " + std::to_string(reader.line) + ": " + csv_strerror(csv_error(&parser));
      csv_free(&parser);
      return false;
    }
    // onRow ran during this byte, so the next row has yet to start.
    if (reader.rows.size() != before) rowStarting = true;
    // Counted after parsing, so that a fault at the line break names the line it ends. Breaks
    // inside quoted fields count too, which keeps later rows in step with the file.
    if (c == '\n') ++reader.line;
  }
  // Delivers a last row that has no line break after it, through the same callbacks, so the rows
  // are complete only after this call.
  if (csv_fini(&parser, onField, onRow, &reader) != 0) {
    fault = "line " + std::to_string(reader.line) + ": " + csv_strerror(csv_error(&parser));
    csv_free(&parser);
    return false;
  }
  csv_free(&parser);
  rows = std::move(reader.rows);
  return true;
}

namespace {

// An empty cell reads as 0, so a table may leave zeros out. A caller that needs a value has to
// test for empty itself.
bool parseInteger(const std::string& text, long& value) {
  if (text.empty()) {
    value = 0;
    return true;
  }
  const char* first = text.data();
  // std::from_chars takes a minus sign but no plus.
  if (*first == '+') ++first;
  auto [end, fault] = std::from_chars(first, text.data() + text.size(), value);
  // The whole text must be used up: 12 passes, while 12a and a number too big for a long do not.
  return fault == std::errc() && end == text.data() + text.size();
}

// Texts hold the game's 8-bit character codes; bytes a spreadsheet can't show
// are written \xNN, and a backslash as \\.
bool unescape(const std::string& text, std::string& bytes, std::string& fault) {
  bytes.clear();
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '\\') {
      if (i + 1 < text.size() && text[i + 1] == '\\') {
        bytes += '\\';
        ++i;
        continue;
      }
      unsigned value = 0;
      // Four characters must be there, and from_chars must stop right after the second digit, so
      // \x41 gives the byte 0x41 while \x4 and \x4g are refused.
      if (i + 3 < text.size() + 0 && text[i + 1] == 'x' &&
          std::from_chars(text.data() + i + 2, text.data() + i + 4, value, 16).ptr == text.data() + i + 4) {
        bytes += static_cast<char>(value);
        // Together with the loop's own step this passes all four characters.
        i += 3;
        continue;
      }
      fault = "a backslash starts \\\\ or \\xNN";
      return false;
    }
    if (c < 32 || c > 126) {
      char code[8];
      std::snprintf(code, sizeof code, "0x%02X", c);
      // Worded to follow the column's name, which compileItemTable puts in front. code + 2 skips
      // the 0x, so the byte 0xE9 is offered as \xE9.
      fault = std::string("has the byte ") + code + ", which the game's font lacks; write \\x" + (code + 2) +
              " if it is meant";
      return false;
    }
    bytes += static_cast<char>(c);
  }
  return true;
}

// The inverse of unescape, which takes hex digits of either case. The length is passed in because
// a name that fills its field has no NUL.
std::string escape(const std::uint8_t* bytes, std::size_t length) {
  std::string text;
  for (std::size_t i = 0; i < length; ++i) {
    const std::uint8_t c = bytes[i];
    if (c == '\\') {
      text += "\\\\";
    } else if (c < 32 || c > 126) {
      char code[8];
      std::snprintf(code, sizeof code, "\\x%02x", c);
      text += code;
    } else {
      text += static_cast<char>(c);
    }
  }
  return text;
}

// Low byte first: -2 is 0xFFFE and is stored as FE FF. The value must already fit 16 bits, which
// fillField checks.
void putSigned16(std::uint8_t* record, std::size_t offset, long value) {
  const auto bits = static_cast<std::uint16_t>(static_cast<std::int16_t>(value));
  record[offset] = static_cast<std::uint8_t>(bits & 0xFF);
  record[offset + 1] = static_cast<std::uint8_t>(bits >> 8);
}

// The cast to 16 bits brings the sign back: FE FF joins to 65534 and becomes -2.
long getSigned16(const std::uint8_t* record, std::size_t offset) {
  return static_cast<std::int16_t>(record[offset] | (record[offset + 1] << 8));
}

// "extra" keeps bytes that no column shows (reserved fields, bytes after a
// text's NUL) as OFFSET=HEX runs, so that any file comes back byte for byte.
bool applyExtra(const std::string& text, std::uint8_t* record, std::string& fault) {
  std::size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && text[at] == ' ') ++at;
    if (at == text.size()) break;
    // The last run may have no blank after it; find then returns npos, and min cuts that to the
    // end of the text.
    const std::size_t end = std::min(text.find(' ', at), text.size());
    const std::string run = text.substr(at, end - at);
    at = end;
    const std::size_t equals = run.find('=');
    long offset;
    // A negative offset has to be refused here, because the sum below is unsigned and would wrap.
    if (equals == std::string::npos || !parseInteger(run.substr(0, equals), offset) || offset < 0) {
      fault = shown(run) + " is not OFFSET=HEXBYTES";
      return false;
    }
    const std::string hex = run.substr(equals + 1);
    // Two digits a byte, ending inside the record: 163=0a0b fills the last two bytes, 163 and 164,
    // while 164=0a0b would need a byte 165 and is refused.
    if (hex.empty() || hex.size() % 2 != 0 || offset + hex.size() / 2 > recordBytes) {
      fault = shown(run) + " does not fit the 165-byte record";
      return false;
    }
    for (std::size_t i = 0; i < hex.size(); i += 2) {
      unsigned value;
      if (std::from_chars(hex.data() + i, hex.data() + i + 2, value, 16).ptr != hex.data() + i + 2) {
        fault = shown(run) + " has a byte that is not hex";
        return false;
      }
      record[offset + i / 2] = static_cast<std::uint8_t>(value);
    }
  }
  return true;
}

// The most a text column holds: a name may fill its field, a text keeps room
// for its NUL. Whatever lies beyond goes to the extra column.
std::size_t mostTextBytes(const Column& column) {
  return column.offset == itemField::name ? column.bytes : column.bytes - 1;
}

// Counts up to the first NUL, or the whole field when it has none, then cuts to what the column
// may hold. A full text field without a NUL so leaves its last byte out of the cell, and the extra
// column carries it.
std::size_t shownTextLength(const std::uint8_t* record, const Column& column) {
  const auto* start = record + column.offset;
  const auto* nul = static_cast<const std::uint8_t*>(std::memchr(start, 0, column.bytes));
  const std::size_t length = nul ? static_cast<std::size_t>(nul - start) : column.bytes;
  return std::min(length, mostTextBytes(column));
}

// Writes one checked cell into the record, or returns false with the fault. The record must start
// zeroed, because a short text copies only its own bytes and leaves the rest of the field as it
// was.
bool fillField(const Column& column, const std::string& value, std::uint8_t* record, std::string& fault) {
  long number = 0;
  switch (column.type) {
    // compileItemTable has already read it to find the record.
    case FieldType::number:
      return true;
    case FieldType::text: {
      std::string bytes;
      if (!unescape(value, bytes, fault)) return false;
      const std::size_t most = mostTextBytes(column);
      if (bytes.size() > most) {
        fault = "is " + std::to_string(bytes.size()) + " bytes; the most is " + std::to_string(most);
        return false;
      }
      std::memcpy(record + column.offset, bytes.data(), bytes.size());
      return true;
    }
    case FieldType::signed16:
      if (!parseInteger(value, number) || number < -32768 || number > 32767) {
        fault = shown(value) + " is not a whole number from -32768 to 32767";
        return false;
      }
      putSigned16(record, column.offset, number);
      return true;
    case FieldType::kind:
      // A word and its number store the same byte: weapon and 2 both give 2. Anything else falls
      // through to the number check, so an empty cell gives kind 0 and a kind without a word, such
      // as 9, is kept.
      for (int k = 1; k <= 6; ++k)
        if (value == kindNames[k]) {
          record[column.offset] = static_cast<std::uint8_t>(k);
          return true;
        }
      [[fallthrough]];
    case FieldType::byte:
      if (!parseInteger(value, number) || number < 0 || number > 255) {
        fault = shown(value) + " is not " +
                std::string(column.type == FieldType::kind
                                ? "a kind (usable, weapon, armour, shield, helmet, gloves) or "
                                : "") +
                "a number from 0 to 255";
        return false;
      }
      record[column.offset] = static_cast<std::uint8_t>(number);
      return true;
    case FieldType::extra:
      return applyExtra(value, record, fault);
  }
  return false;
}

// Makes the record that the visible cells alone would bring back. It must copy the same bytes as
// fillField writes: one copied here that fillField does not write would be missing from both the
// cells and extra, and lost.
void buildFromColumns(const std::uint8_t* raw, std::uint8_t* rebuilt) {
  std::memset(rebuilt, 0, recordBytes);
  for (const Column& column : columns) {
    if (column.type == FieldType::text) {
      std::memcpy(rebuilt + column.offset, raw + column.offset, shownTextLength(raw, column));
    } else if (column.type == FieldType::signed16) {
      rebuilt[column.offset] = raw[column.offset];
      rebuilt[column.offset + 1] = raw[column.offset + 1];
    } else if (column.type == FieldType::byte || column.type == FieldType::kind) {
      rebuilt[column.offset] = raw[column.offset];
    }
  }
}

// Quoted where a reader would otherwise change it: separators, quotes, line
// breaks, and blanks at either end, which the CSV reader trims from bare fields.
std::string csvField(const std::string& text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  if (text.find_first_of(",\"\r\n") == std::string::npos &&
      (text.empty() || (!blank(text.front()) && !blank(text.back()))))
    return text;
  std::string quoted = "\"";
  // A quote inside is doubled, so a"b becomes "a""b".
  for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

}  // namespace

int TableLayout::columnOf(const std::string& field) const {
  const auto found = std::find(header.begin(), header.end(), field);
  return found == header.end() ? 0 : static_cast<int>(found - header.begin()) + 1;
}

// Stops at the first fault. By then file may hold some of the records and layout some of the
// lines, so both count only when this returns true.
bool compileItemTable(const std::string& csv, const std::string& source, std::vector<std::uint8_t>& file,
                      std::string& error, TableLayout* layout) {
  std::vector<CsvRow> rows;
  std::string fault;
  if (!splitCsv(csv, rows, fault)) {
    error = source + ": " + fault;
    return false;
  }
  if (rows.empty()) {
    error = source + ": line 1: the header row is missing";
    return false;
  }
  // Which column of the header is which field.
  std::vector<int> fieldOfColumn;
  bool seen[columnCount] = {};
  // Names must match exactly, case included. They are pushed in header order, so fieldOfColumn[c]
  // is the field of cell c in every later row.
  for (std::size_t c = 0; c < rows[0].fields.size(); ++c) {
    int found = -1;
    for (int f = 0; f < columnCount; ++f)
      if (rows[0].fields[c] == columns[f].name) found = f;
    if (found < 0 || seen[found]) {
      error = source + ": line 1, column " + std::to_string(c + 1) + ": " + shown(rows[0].fields[c]) +
              " is " + (found < 0 ? "not a field of an item" : "named twice");
      return false;
    }
    seen[found] = true;
    fieldOfColumn.push_back(found);
  }
  // A missing field would read as 0 in every record without a word, so each is required. Only
  // extra may be left out, as a table without hidden bytes does not need it.
  for (int f = 0; f < columnCount; ++f)
    if (!seen[f] && columns[f].type != FieldType::extra) {
      error = source + ": line 1: the column '" + std::string(columns[f].name) + "' is missing";
      return false;
    }

  if (layout) *layout = TableLayout{.header = rows[0].fields};
  // Zeroed first, so an item the table does not list is an empty record, and fillField can rely on
  // zeros after a short text.
  file.assign(fileBytes, 0);
  std::vector<bool> numberUsed(recordCount, false);
  for (std::size_t r = 1; r < rows.size(); ++r) {
    const CsvRow& row = rows[r];
    // Returns false so that a caller can refuse in one statement. c must be a column of the
    // header, which the field count check below secures.
    auto refuse = [&](std::size_t c, const std::string& what) {
      error = source + ": line " + std::to_string(row.line) + ", column " + std::to_string(c + 1) + " (" +
              columns[fieldOfColumn[c]].name + "): " + what;
      return false;
    };
    if (row.fields.size() == 1 && row.fields[0].empty()) continue;  // a blank line
    if (row.fields.size() != fieldOfColumn.size()) {
      error = source + ": line " + std::to_string(row.line) + ": " + std::to_string(row.fields.size()) +
              " fields; the header has " + std::to_string(fieldOfColumn.size());
      return false;
    }
    // The number may stand in any column, and the place of the record depends on it, so it is read
    // before the other cells. The header check has made sure there is one.
    const std::size_t numberColumn =
        std::find_if(fieldOfColumn.begin(), fieldOfColumn.end(),
                     [](int f) { return columns[f].type == FieldType::number; }) -
        fieldOfColumn.begin();
    long number;
    // The test for empty matters: parseInteger reads an empty cell as 0, which would claim item 0.
    if (!parseInteger(row.fields[numberColumn], number) || row.fields[numberColumn].empty() || number < 0 ||
        number >= recordCount)
      return refuse(numberColumn, shown(row.fields[numberColumn]) + " is not an item number from 0 to 499");
    if (numberUsed[number]) return refuse(numberColumn, "item " + std::to_string(number) + " is given twice");
    numberUsed[number] = true;
    if (layout) layout->lineOf[number] = row.line;
    // Records lie back to back, so item 2 starts at byte 330.
    std::uint8_t* record = file.data() + number * recordBytes;
    // The extra bytes go last, over the fields.
    for (int pass = 0; pass < 2; ++pass)
      for (std::size_t c = 0; c < row.fields.size(); ++c) {
        const Column& column = columns[fieldOfColumn[c]];
        // Pass 0 takes the plain fields, pass 1 only extra. The columns come in any order, so with
        // a single pass the place of the extra column would decide which bytes win.
        if ((column.type == FieldType::extra) != (pass == 1)) continue;
        if (!fillField(column, row.fields[c], record, fault))
          return refuse(c, column.type == FieldType::text ? std::string(column.name) + " " + fault : fault);
      }
  }
  return true;
}

std::string decompileItemTable(const std::vector<std::uint8_t>& given) {
  std::vector<std::uint8_t> file(given.begin(), given.begin() + std::min(given.size(), fileBytes));
  file.resize(fileBytes, 0);
  std::string csv;
  for (int c = 0; c < columnCount; ++c) {
    if (c) csv += ',';
    csv += columns[c].name;
  }
  csv += "\n";
  for (int n = 0; n < recordCount; ++n) {
    const std::uint8_t* record = file.data() + n * recordBytes;
    // Skipping loses nothing, since compiling leaves an unlisted record all zero.
    if (std::all_of(record, record + recordBytes, [](std::uint8_t b) { return b == 0; })) continue;
    std::uint8_t rebuilt[recordBytes];
    // The extra case below compares the real record with this one to find the bytes no cell shows.
    buildFromColumns(record, rebuilt);
    for (int c = 0; c < columnCount; ++c) {
      const Column& column = columns[c];
      std::string value;
      switch (column.type) {
        case FieldType::number:
          value = std::to_string(n);
          break;
        case FieldType::text:
          value = escape(record + column.offset, shownTextLength(record, column));
          break;
        case FieldType::signed16:
          value = std::to_string(getSigned16(record, column.offset));
          break;
        case FieldType::kind:
          // Outside 1 to 6 there is no word, so the number is written, and fillField reads it back
          // as the same byte.
          value = record[column.offset] >= 1 && record[column.offset] <= 6
                      ? kindNames[record[column.offset]]
                      : std::to_string(record[column.offset]);
          break;
        case FieldType::byte:
          value = std::to_string(record[column.offset]);
          break;
        case FieldType::extra:
          // Gathers each stretch of differing bytes. rebuilt is 0 wherever no cell reaches, so a
          // zero byte ends a run: hidden bytes 01 00 02 from offset 100 would give 100=01 102=02.
          // The inner loop moves i to the end of the run, which is why the outer one has no step.
          for (std::size_t i = 0; i < recordBytes;) {
            if (record[i] == rebuilt[i]) {
              ++i;
              continue;
            }
            std::size_t end = i;
            while (end < recordBytes && record[end] != rebuilt[end]) ++end;
            if (!value.empty()) value += ' ';
            value += std::to_string(i);
            value += '=';
            for (; i < end; ++i) {
              char hex[3];
              std::snprintf(hex, sizeof hex, "%02x", record[i]);
              value += hex;
            }
          }
          break;
      }
      if (c) csv += ',';
      // Quoting goes on last because splitCsv takes it off first, before unescape sees the value.
      csv += csvField(value);
    }
    csv += "\n";
  }
  return csv;
}

}  // namespace velmora::items
