#include "map_file.h"

#include <cstring>

namespace velmora::mapc {
namespace {

// Encoding and decoding walk the blocks in the order the game reads them, one
// field at a time, so the two can never disagree on a position.
struct Writer {
  std::vector<std::uint8_t>& bytes;
  std::size_t at = 0;

  void put(const void* data, std::size_t size) {
    std::memcpy(bytes.data() + at, data, size);
    at += size;
  }
  void put16(std::uint16_t value) {
    const std::uint8_t little[2] = {static_cast<std::uint8_t>(value & 0xFF),
                                    static_cast<std::uint8_t>(value >> 8)};
    put(little, 2);
  }
};

struct Reader {
  const std::vector<std::uint8_t>& bytes;
  std::size_t at = 0;

  void take(void* data, std::size_t size) {
    std::memcpy(data, bytes.data() + at, size);
    at += size;
  }
  std::uint16_t take16() {
    std::uint8_t little[2];
    take(little, 2);
    return static_cast<std::uint16_t>(little[0] | little[1] << 8);
  }
  std::int16_t takeSigned16() { return static_cast<std::int16_t>(take16()); }
};

void writePerson(Writer& out, const Townsperson& person) {
  out.put(person.message.data(), messageBytes);
  for (std::int16_t value : {person.offsetX, person.offsetY, person.column, person.row})
    out.put16(static_cast<std::uint16_t>(value));
  const std::uint8_t bytes[] = {person.walking, person.stationary,  person.frame,
                                person.facing,  person.stepCounter, person.appearance};
  out.put(bytes, sizeof bytes);
  out.put(person.reserved.data(), person.reserved.size());
}

void readPerson(Reader& in, Townsperson& person) {
  in.take(person.message.data(), messageBytes);
  person.offsetX = in.takeSigned16();
  person.offsetY = in.takeSigned16();
  person.column = in.takeSigned16();
  person.row = in.takeSigned16();
  for (std::uint8_t* field : {&person.walking, &person.stationary, &person.frame, &person.facing,
                              &person.stepCounter, &person.appearance})
    in.take(field, 1);
  in.take(person.reserved.data(), person.reserved.size());
}

}  // namespace

bool isMapFileName(const std::string& name) {
  if (name.empty() || name.size() > longestMapName || name == "." || name == "..") return false;
  for (char c : name) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '.' || c == '_' || c == '-';
    if (!plain) return false;
  }
  return true;
}

std::vector<std::uint8_t> encodeMapFile(const CompiledMap& map) {
  std::vector<std::uint8_t> file(mapFileBytes, 0);
  Writer out{file};
  out.put(map.tileGraphics.data(), map.tileGraphics.size());
  out.put(map.groundLayer.data(), map.groundLayer.size());
  out.put(map.upperLayer.data(), map.upperLayer.size());
  for (std::uint16_t word : map.itemLayer) out.put16(word);
  out.put(map.townspeopleLayer.data(), map.townspeopleLayer.size());
  out.put(map.exitLayer.data(), map.exitLayer.size());
  for (const auto& name : map.exitMapNames) out.put(name.data(), name.size());
  for (std::int16_t x : map.exitDestX) out.put16(static_cast<std::uint16_t>(x));
  for (std::int16_t y : map.exitDestY) out.put16(static_cast<std::uint16_t>(y));
  out.put(map.tileAttributes.data(), map.tileAttributes.size());
  for (const Townsperson& person : map.townspeople) writePerson(out, person);
  out.put(&map.paletteSelector, 1);
  static_assert(sizeof(Townsperson::message) + 4 * 2 + 6 + sizeof(Townsperson::reserved) == townspersonBytes);
  return file;
}

bool decodeMapFile(const std::vector<std::uint8_t>& file, CompiledMap& map) {
  if (file.size() != mapFileBytes) return false;
  Reader in{file};
  in.take(map.tileGraphics.data(), map.tileGraphics.size());
  in.take(map.groundLayer.data(), map.groundLayer.size());
  in.take(map.upperLayer.data(), map.upperLayer.size());
  for (std::uint16_t& word : map.itemLayer) word = in.take16();
  in.take(map.townspeopleLayer.data(), map.townspeopleLayer.size());
  in.take(map.exitLayer.data(), map.exitLayer.size());
  for (auto& name : map.exitMapNames) in.take(name.data(), name.size());
  for (std::int16_t& x : map.exitDestX) x = in.takeSigned16();
  for (std::int16_t& y : map.exitDestY) y = in.takeSigned16();
  in.take(map.tileAttributes.data(), map.tileAttributes.size());
  for (Townsperson& person : map.townspeople) readPerson(in, person);
  in.take(&map.paletteSelector, 1);
  return true;
}

}  // namespace velmora::mapc
