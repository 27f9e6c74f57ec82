// The whole game on the map: a fuzz input picks a map of the build and a
// place on it next to something to meet (an exit, an item or shop counter, a
// chest, a townsperson), carries a key stream and patches that make the map
// file and the item table out of the real ones. The game then plays from
// there for a budget of refreshes that is enough to walk through an exit,
// open a chest, talk, or go through a shop or the party menu.
//
// Input: a byte choosing the map, a byte choosing the place (0: where the game
// starts, on "maps.001" as the game itself does it), a 16-bit little-endian
// length n, n bytes of key stream (pairs of a wait in refreshes and a raw
// scancode byte), then patches to the end: a byte choosing the file (even: the
// map, odd: the items), a 24-bit little-endian offset, a length byte and that
// many bytes.
#include <map>

#include "app/lifecycle.h"
#include "game/party.h"
#include "platform/keyboard.h"
#include "targets.h"
#include "world/exploration.h"
#include "world/map.h"
#include "world/map_drawing.h"
#include "world/map_file_layout.h"
#include "world/townspeople.h"
#include "world/view.h"

namespace velmora::fuzz {

namespace {

// Frames are what a run's time goes into: a step draws 16, or 8 with Left
// Shift, a message box one a letter, and passing an exit 2 (its fade takes 64
// refreshes, but draws nothing). Start-up waits 36 refreshes.
constexpr Budget budget{400, 60, 20000};

// Where the layers lie in a map file.
constexpr std::size_t groundAtByte = 65536, itemAtByte = groundAtByte + 2 * mapCells,
                      townspeopleAtByte = itemAtByte + 2 * mapCells,
                      exitAtByte = townspeopleAtByte + mapCells;
constexpr std::uint8_t closedChest = 180, openChest = 181;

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

void readPatches(Reader& input, std::size_t mapBytes, Patches& map, Patches& items) {
  while (input.left() > 0) {
    const bool toMap = input.byte() % 2 == 0;
    Patches& patches = toMap ? map : items;
    const std::size_t size = toMap ? mapBytes : baseItems().size();
    std::size_t offset = input.number(3) % size;
    for (int length = input.byte(); length > 0 && input.left() > 0; --length, ++offset) {
      const std::uint8_t value = input.byte();
      if (offset < size) patches.set(offset, value);
    }
  }
}

// The cells of a real map with something to meet, found once per map.
const std::vector<int>& placesOn(const NamedFile& map) {
  static std::map<std::string, std::vector<int>> found;
  auto [at, fresh] = found.try_emplace(map.name);
  if (!fresh) return at->second;
  const Bytes& bytes = map.bytes;
  for (std::size_t cell = 0; cell < mapCells; ++cell) {
    const std::uint8_t ground = bytes[groundAtByte + cell];
    if (bytes[exitAtByte + cell] != 0 || bytes[itemAtByte + 2 * cell] != 0 ||
        (bytes[townspeopleAtByte + cell] >= 1 && bytes[townspeopleAtByte + cell] <= 29) ||
        ground == closedChest || ground == openChest)
      at->second.push_back(static_cast<int>(cell));
  }
  return at->second;
}

// The exploration loop as the game runs it, from any map and cell.
void exploreFrom(const char* mapName, int column, int row) {
  exploreMap(mapName, viewXFor(column), viewYFor(row));
}

}  // namespace

Outcome runWholeGame(const std::uint8_t* data, std::size_t size) {
  Reader input(data, size);
  const auto& maps = baseMaps();
  const NamedFile& chosen = maps[input.byte() % maps.size()];
  const int placeChoice = input.byte();
  std::vector<KeyEvent> events = readKeyStream(input);
  Patches map, items;
  readPatches(input, chosen.bytes.size(), map, items);
  map.settle();
  items.settle();
  writePatchedFile("items.dat", baseItems(), items, baseItems().size());
  writeMaps(chosen, map, chosen.bytes.size());
  const std::vector<int>& places = placesOn(chosen);
  if (placeChoice == 0 || places.empty()) {
    // The game's own start, whatever map was chosen to patch.
    return runGame(std::move(events), budget, [] {
      startUp();
      runExploration();
      shutDown();
    });
  }
  // Standing beside the place, facing it; the choice's low bits pick the side.
  const int cell = places[static_cast<std::size_t>(placeChoice - 1) / 4 % places.size()];
  constexpr Facing facings[4] = {facingRight, facingLeft, facingDown, facingUp};
  constexpr Facing behind[4] = {facingLeft, facingRight, facingUp, facingDown};
  const int side = (placeChoice - 1) % 4;
  const Cell beside = cellInFacing(cell / mapRows, cell % mapRows, behind[side]);
  const std::uint8_t facing = facings[side];
  return runGame(std::move(events), budget, [&] {
    startUp();
    party[firstHero].facing = facing;
    exploreFrom(chosen.name.c_str(), beside.column, beside.row);
    shutDown();
  });
}

}  // namespace velmora::fuzz
