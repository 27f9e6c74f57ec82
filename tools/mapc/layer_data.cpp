/*
 * Decodes a layer's <data> element into one gid per cell and refuses data that does not fill the
 * map exactly. readLayerData chooses the path by the encoding: XML tiles are read in place, CSV
 * goes to readCsv, and base64 passes through decodeBase64, inflateAll when compressed, and
 * gidsFromBytes. Each path ends in expectCount, so a returned vector holds exactly width x height
 * gids, flag bits still included. A LayerSource goes along to every decoder that can find a fault,
 * and its fail functions do not return.
 */
#include "layer_data.h"

#include <zlib.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>

#include "map_fault.h"

namespace velmora::mapc {
namespace {

// file and place refer to the caller's strings, so a LayerSource must not outlive the
// readLayerData call that builds it. width must be above zero, because failAt and expectCount
// divide by it.
struct LayerSource {
  const std::string& file;
  const std::string& place;
  int width, height;
  std::size_t cellCount;

  [[noreturn]] void fail(const std::string& fault) const { refuse(file, place + ": " + fault); }

  // Value index (from 0) as Tiled counts them, row by row.
  [[noreturn]] void failAt(std::size_t index, const std::string& fault) const {
    // A value past the last cell has no column and row to name, so its position from 1 is given:
    // on a 10 x 5 map, index 50 is value 51.
    if (index >= cellCount)
      fail("value " + groupedNumber(static_cast<long long>(index) + 1) + " lies past the map's " +
           groupedNumber(static_cast<long long>(cellCount)) + " cells: " + fault);
    // On a map 10 cells wide, index 23 is column 3 (the remainder), row 2 (the quotient).
    refuse(file, place + ", " +
                     cellText(static_cast<int>(index % static_cast<std::size_t>(width)),
                              static_cast<int>(index / static_cast<std::size_t>(width))) +
                     ": " + fault);
  }

  // Read in order, the data ends inside a row or runs past the last.
  void expectCount(std::size_t found) const {
    if (found == cellCount) return;
    const std::string counts = place + " holds " + groupedNumber(static_cast<long long>(found)) +
                               " cells; the map has " + groupedNumber(static_cast<long long>(cellCount));
    if (found > cellCount)
      refuse(file, counts + ", " + groupedNumber(static_cast<long long>(found - cellCount)) +
                       (found - cellCount == 1 ? " cell" : " cells") + " past the last row");
    // With 23 cells found at width 10, row is 2 and (2 + 1) * 10 - 23 = 7 cells are missing. Data
    // that stops exactly at a row's end, say after 20 cells, is reported as 10 cells short of the
    // end of row 2.
    const std::size_t row = found / static_cast<std::size_t>(width);
    const std::size_t missing = (row + 1) * static_cast<std::size_t>(width) - found;
    refuse(file, counts + ": the data ends " + groupedNumber(static_cast<long long>(missing)) +
                     (missing == 1 ? " cell" : " cells") + " short of the end of row " + std::to_string(row));
  }
};

// What stands where a number should: the byte by its code, and what a byte
// order mark or a NUL is, since neither shows in an editor.
std::string describeByte(const char* at, const char* end) {
  // Unsigned, so that bytes from 0x80 up do not turn negative where char is signed. The byte is
  // read before any length check: at must lie before end, as both calls in readCsv ensure.
  const auto byte = static_cast<unsigned char>(*at);
  if (end - at >= 3 && std::memcmp(at, "\xEF\xBB\xBF", 3) == 0)
    return "bytes 0xEF 0xBB 0xBF, a UTF-8 byte order mark";
  if (byte == 0) return "byte 0x00 (NUL)";
  if (byte == '-') return "'-'; a tile number is never negative";
  char text[48];
  if (byte > 32 && byte < 127)
    std::snprintf(text, sizeof text, "'%c'", byte);
  else
    std::snprintf(text, sizeof text, "byte 0x%02X", byte);
  return text;
}

// A gid as Tiled writes it: decimal digits that fit 32 bits.
bool parseGid(const char*& at, const char* end, std::uint32_t& gid) {
  // from_chars skips no blanks, takes no sign for an unsigned type and reports a number above
  // 4294967295 as an error. at moves only on success, so a caller can still inspect the byte where
  // a bad value began.
  const auto [next, error] = std::from_chars(at, end, gid);
  if (error != std::errc() || next == at) return false;
  at = next;
  return true;
}

// The values on one line of CSV: its fields that are not blank.
std::size_t valuesOnLine(const char* at, const char* end) {
  // Counts where values start: "1, 2,,3," gives 3, since an empty field never sets inValue and the
  // comma at the line's end starts nothing.
  std::size_t values = 0;
  bool inValue = false;
  for (; at < end; ++at) {
    if (*at == ',') {
      inValue = false;
    } else if (*at != ' ' && *at != '\r' && *at != '\t' && !inValue) {
      inValue = true;
      ++values;
    }
  }
  return values;
}

// Tiled writes a CSV layer one row to a line; a line of another length is
// the row that was cut or stretched by hand. Data not laid out so is left
// to the count of all cells.
void expectCsvRows(const char* at, const char* end, const LayerSource& source) {
  std::vector<std::size_t> rows;
  while (at < end) {
    const char* lineEnd = std::find(at, end, '\n');
    // Blank lines are not recorded, so the line breaks around the rows do not upset the comparison
    // with the height.
    if (const std::size_t values = valuesOnLine(at, lineEnd)) rows.push_back(values);
    at = lineEnd < end ? lineEnd + 1 : end;
  }
  if (rows.size() != static_cast<std::size_t>(source.height)) return;
  for (std::size_t row = 0; row < rows.size(); ++row)
    if (rows[row] != static_cast<std::size_t>(source.width))
      source.fail("row " + std::to_string(row) + " holds " +
                  groupedNumber(static_cast<long long>(rows[row])) + (rows[row] == 1 ? " cell" : " cells") +
                  "; the map is " + std::to_string(source.width) + " cells wide");
}

// Takes a value, then a comma, in turn. A comma after the last value is accepted because the loop
// simply ends there; an empty field as in "1,,2" fails in parseGid at the second comma.
std::vector<std::uint32_t> readCsv(const char* text, std::size_t length, const LayerSource& source) {
  std::vector<std::uint32_t> gids;
  const char* at = text;
  const char* end = text + length;
  auto skipBlanks = [&] {
    while (at < end && (*at == ' ' || *at == '\n' || *at == '\r' || *at == '\t')) ++at;
  };
  skipBlanks();
  while (at < end) {
    std::uint32_t gid = 0;
    const char* start = at;
    if (!parseGid(at, end, gid)) {
      // A value that starts with a digit can only have failed by its size, as 4294967296 does; any
      // other is described by its first byte.
      const bool digits = *start >= '0' && *start <= '9';
      source.failAt(gids.size(), "the CSV value is not a tile number (" +
                                     (digits ? std::string("too large for a gid")
                                             : "it starts with " + describeByte(start, end)) +
                                     ")");
    }
    gids.push_back(gid);
    skipBlanks();
    if (at < end && *at != ',')
      source.failAt(gids.size() - 1,
                    "the CSV value is not a tile number (it goes on with " + describeByte(at, end) + ")");
    if (at < end) ++at;
    skipBlanks();
  }
  // The row check must come first: on a 10 x 5 map with one value missing from row 1, the count
  // alone would blame the end of row 4.
  expectCsvRows(text, end, source);
  source.expectCount(gids.size());
  return gids;
}

// Returns -1 for anything outside the alphabet, '=' included, so padding must be handled before
// this is called.
int base64Value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

std::vector<std::uint8_t> decodeBase64(const char* text, const LayerSource& source) {
  std::vector<std::uint8_t> bytes;
  std::uint32_t bits = 0;
  int bitCount = 0;
  bool padded = false;
  for (const char* at = text; *at; ++at) {
    const char c = *at;
    if (c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
    // Padding adds no bits; after the first '=' only blanks and further '=' are accepted.
    if (c == '=') {
      padded = true;
      continue;
    }
    const int value = base64Value(c);
    if (value < 0 || padded) source.fail("the base64 data holds a stray character");
    // Each character adds 6 bits, and a byte leaves as soon as 8 are waiting: over four characters
    // bitCount ends at 6, 4, 2 and 0, giving three bytes. Bits already used stay above bitCount,
    // where the cast to a byte cuts them off.
    bits = bits << 6 | static_cast<std::uint32_t>(value);
    bitCount += 6;
    if (bitCount >= 8) {
      bitCount -= 8;
      bytes.push_back(static_cast<std::uint8_t>(bits >> bitCount));
    }
  }
  return bytes;
}

// zlib and gzip streams both, told apart by their headers.
std::vector<std::uint8_t> inflateAll(const std::vector<std::uint8_t>& packed, std::size_t expected,
                                     const LayerSource& source) {
  std::vector<std::uint8_t> bytes(expected + 4);  // one spare tile shows a stream that is too long
  z_stream stream{};
  // Adding 32 makes zlib detect the header kind itself; 15 is the largest window, so a stream
  // packed with a smaller one is read too.
  if (inflateInit2(&stream, 15 + 32) != Z_OK) source.fail("cannot start zlib");
  stream.next_in = const_cast<Bytef*>(packed.data());
  stream.avail_in = static_cast<uInt>(packed.size());
  stream.next_out = bytes.data();
  stream.avail_out = static_cast<uInt>(bytes.size());
  // The whole input and the whole buffer are given at once, so one call with Z_FINISH must reach
  // Z_STREAM_END unless the output fills up first.
  const int status = inflate(&stream, Z_FINISH);
  const std::size_t produced = stream.total_out;
  inflateEnd(&stream);
  // A full buffer means a stream too long for the map, which the count reports.
  if (status != Z_STREAM_END && stream.avail_out != 0) source.fail("the compressed data is damaged");
  // For 100 cells expected is 400; an overlong stream fills 404 bytes, which expectCount reports
  // as one cell past the last row. A complete but short stream shrinks the vector and is refused
  // as well.
  bytes.resize(produced);
  return bytes;
}

std::vector<std::uint32_t> gidsFromBytes(const std::vector<std::uint8_t>& bytes, const LayerSource& source) {
  // Checked before dividing, which would drop the odd bytes: 403 bytes would pass for 100 tiles.
  if (bytes.size() % 4 != 0) source.fail("the data is not a whole number of 4-byte tiles");
  source.expectCount(bytes.size() / 4);
  // Each gid is stored lowest byte first and put together by shifts, so the host's byte order does
  // not matter: 02 01 00 00 gives 258.
  std::vector<std::uint32_t> gids(bytes.size() / 4);
  for (std::size_t i = 0; i < gids.size(); ++i)
    gids[i] = static_cast<std::uint32_t>(bytes[4 * i]) | static_cast<std::uint32_t>(bytes[4 * i + 1]) << 8 |
              static_cast<std::uint32_t>(bytes[4 * i + 2]) << 16 |
              static_cast<std::uint32_t>(bytes[4 * i + 3]) << 24;
  return gids;
}

}  // namespace

std::vector<std::uint32_t> readLayerData(pugi::xml_node data, int width, int height, const std::string& file,
                                         const std::string& place) {
  const std::size_t cellCount = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  const LayerSource source{file, place, width, height, cellCount};
  if (!data) source.fail("has no <data>");
  if (data.child("chunk")) source.fail("is stored in chunks; the map must not be infinite");
  // pugixml returns an empty string for a missing attribute, so a <data> without an encoding takes
  // the XML path below.
  const std::string encoding = data.attribute("encoding").value();
  const std::string compression = data.attribute("compression").value();
  if (encoding.empty()) {
    std::vector<std::uint32_t> gids;
    // Tiled writes an empty cell as <tile/>; a gid that is there must be a
    // tile number, as in the CSV encoding.
    for (pugi::xml_node tile : data.children("tile")) {
      std::uint32_t gid = 0;
      if (pugi::xml_attribute attribute = tile.attribute("gid")) {
        const char* at = attribute.value();
        const char* end = at + std::strlen(at);
        // parseGid stops at the first byte that is no digit, so the at != end test is what refuses
        // "12x".
        if (!parseGid(at, end, gid) || at != end)
          source.failAt(gids.size(), "gid '" + std::string(attribute.value()) + "' is not a tile number");
      }
      gids.push_back(gid);
    }
    source.expectCount(gids.size());
    return gids;
  }
  if (encoding == "csv") {
    const char* text = data.text().get();
    return readCsv(text, std::strlen(text), source);
  }
  if (encoding != "base64") source.fail("encoding '" + encoding + "' is unknown; use csv or base64");
  if (!compression.empty() && compression != "zlib" && compression != "gzip")
    source.fail("compression '" + compression + "' is not read; use zlib, gzip or none");
  const std::vector<std::uint8_t> packed = decodeBase64(data.text().get(), source);
  if (compression.empty()) return gidsFromBytes(packed, source);
  // The size limit comes from the map, not from the stream, so a stream that unpacks to far more
  // than the layer cannot grow the buffer.
  return gidsFromBytes(inflateAll(packed, cellCount * 4, source), source);
}

}  // namespace velmora::mapc
