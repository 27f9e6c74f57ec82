// The whole game from the first map: a fuzz input carries a key stream and
// patches that make a map file and an item table out of the real ones. The
// game then plays from "maps.001" for at most 2,000 refreshes.
//
// Input: a 16-bit little-endian length n, n bytes of key stream (pairs of a
// wait in refreshes and a raw scancode byte), then patches to the end: a byte
// choosing the file (even: the map, odd: the items), a 24-bit little-endian
// offset, a length byte and that many bytes.
#include "app/lifecycle.h"
#include "game/item_database.h"
#include "targets.h"
#include "world/exploration.h"
#include "world/map.h"

namespace velmora::fuzz {

namespace {

constexpr std::int64_t refreshLimit = 2000;

class Reader {
 public:
  Reader(const std::uint8_t* data, std::size_t size) : data(data), size(size) {}
  std::size_t left() const { return size - at; }
  std::uint8_t byte() { return at < size ? data[at++] : 0; }
  std::uint32_t number(int bytes) {
    std::uint32_t value = 0;
    for (int i = 0; i < bytes; ++i) value |= static_cast<std::uint32_t>(byte()) << (8 * i);
    return value;
  }

 private:
  const std::uint8_t* data;
  std::size_t size;
  std::size_t at = 0;
};

std::vector<KeyEvent> readKeyStream(Reader& input) {
  std::vector<KeyEvent> events;
  std::int64_t refresh = 1;
  for (std::uint32_t pairs = input.number(2) / 2; pairs > 0 && input.left() > 0; --pairs) {
    refresh += input.byte();
    events.push_back(scancodeAt(refresh, input.byte()));
  }
  return events;
}

void readPatches(Reader& input, Bytes& map, Bytes& items) {
  while (input.left() > 0) {
    Bytes& file = input.byte() % 2 == 0 ? map : items;
    std::size_t offset = input.number(3) % file.size();
    for (int length = input.byte(); length > 0 && input.left() > 0; --length, ++offset) {
      const std::uint8_t value = input.byte();
      if (offset < file.size()) file[offset] = value;
    }
  }
}

void playFromTheFirstMap() {
  startUp();
  runExploration();
  shutDown();
}

}  // namespace

Outcome runWholeGame(const std::uint8_t* data, std::size_t size) {
  Reader input(data, size);
  std::vector<KeyEvent> events = readKeyStream(input);
  Bytes map = baseMap(), items = baseItems();
  readPatches(input, map, items);
  writeDataFile("items.dat", items);
  writeDataFile("maps.001", map);
  return runGame(std::move(events), refreshLimit, playFromTheFirstMap);
}

}  // namespace velmora::fuzz
