// A map file made from a real one by the input, loaded and played without
// keys: the hero faces, talks, acts and steps in every direction at the start,
// the townspeople walk, the hero stands on every exit's destination, and the
// first exit found in the layer is taken to the map it names.
//
// Input: a byte choosing the map of the build, a 24-bit little-endian length
// (0: the map's own; otherwise the file is cut or zero-padded to it, at most a
// kilobyte past the format), then patches to the end: a 24-bit little-endian
// offset, a length byte and that many bytes.
#include "app/lifecycle.h"
#include "game/party.h"
#include "platform/keyboard.h"
#include "targets.h"
#include "world/interaction.h"
#include "world/map.h"
#include "world/map_drawing.h"
#include "world/map_file_layout.h"
#include "world/movement.h"
#include "world/townspeople.h"
#include "world/transitions.h"
#include "world/view.h"

namespace velmora::fuzz {

namespace {

constexpr Budget budget{1000, 120};

void lookAround(int idleFrames) {
  PartyMember& hero = party[firstHero];
  void (*const steps[4])() = {stepRight, stepLeft, stepDown, stepUp};
  constexpr Facing facings[4] = {facingRight, facingLeft, facingDown, facingUp};
  for (int direction = 0; direction < 4; ++direction) {
    hero.facing = facings[direction];
    interact();
    talkToTownsperson();
    steps[direction]();
  }
  for (int frame = 0; frame < idleFrames; ++frame) drawMapFrame(false, 0, 0);
}

void placeHero(int column, int row) {
  viewX = viewXFor(column);
  viewY = viewYFor(row);
}

void playMap(const char* name) {
  startUp();
  placeHero(23, 15);
  loadMap(name);
  drawMapFrame(true, 0, 0);
  // Steps at Left Shift's pace, then enough idle frames for the townspeople
  // to decide and take a step.
  stepSize = 2;
  lookAround(3);
  for (int exit = 1; exit < exitCount; ++exit) {
    const int column = readInt16(exitDestX + exit * 2), row = readInt16(exitDestY + exit * 2);
    if (!insideGrid(column, row)) continue;
    placeHero(column, row);
    drawMapFrame(false, 0, 0);
  }
  for (int column = 0; column < mapColumns; ++column)
    for (int row = 0; row < mapRows; ++row)
      if (exitAt(column, row) != 0) {
        placeHero(column, row);
        checkExit();
        drawMapFrame(false, 0, 0);
        shutDown();
        return;
      }
  shutDown();
}

}  // namespace

Outcome runMapFile(const std::uint8_t* data, std::size_t size) {
  const auto& maps = baseMaps();
  const NamedFile& chosen = maps[size > 0 ? data[0] % maps.size() : 0];
  std::size_t at = 1;
  auto byte = [&] { return at < size ? data[at++] : std::uint8_t{0}; };
  std::size_t length = byte();
  length |= static_cast<std::size_t>(byte()) << 8;
  length |= static_cast<std::size_t>(byte()) << 16;
  length = length == 0 ? chosen.bytes.size() : std::min(length, mapFileBytes + 1024);
  Patches patches;
  while (at < size) {
    std::size_t offset = byte();
    offset |= static_cast<std::size_t>(byte()) << 8;
    offset |= static_cast<std::size_t>(byte()) << 16;
    offset %= length;
    for (int count = byte(); count > 0 && at < size; --count, ++offset) {
      const std::uint8_t value = byte();
      if (offset < length) patches.set(offset, value);
    }
  }
  patches.settle();
  writeBaseFile("items.dat", baseItems());
  writeMaps(chosen, patches, length);
  // Space passes every text box, Left Shift types it fast, Esc leaves every
  // shop at once.
  return runGame(heldFromStart({key::space, key::esc, key::leftShift}), budget,
                 [&] { playMap(chosen.name.c_str()); });
}

}  // namespace velmora::fuzz
