#include "world/townspeople.h"

#include "assets/assets.h"
#include "game/party.h"
#include "platform/frame_buffers.h"
#include "platform/random.h"
#include "ui/text_box.h"
#include "world/map.h"
#include "world/map_drawing.h"
#include "world/movement.h"
#include "world/view.h"

namespace velmora {

std::uint8_t townspeopleTick = 0;

namespace {

namespace f = townspersonField;

std::int16_t field16(const std::uint8_t* record, std::size_t offset) { return readInt16(record + offset); }
void setField16(std::uint8_t* record, std::size_t offset, int value) {
  writeInt16(record + offset, static_cast<std::int16_t>(value));
}

// The order in which blocked directions are tried: right, left, up, down.
constexpr Facing tryOrder[4] = {facingRight, facingLeft, facingUp, facingDown};

// A target is open when its ground does not block, nobody stands in it or has
// reserved it, and the hero is neither there nor stepping into it: walking
// into someone would lose them.
bool openTarget(int column, int row) {
  if (groundBlocks(column, row)) return false;
  if (townspersonAt(column, row) != 0) return false;
  if (heroEntering(column, row)) return false;
  return !(column == heroColumn() && row == heroRow());
}

// The layer and the record agree: the record's cell is inside the grid and
// holds its number. A record that disagrees is left alone, so that a bad map
// can never move someone else's number or write outside the layer.
bool inItsCell(int number, const std::uint8_t* record) {
  const int column = field16(record, f::column), row = field16(record, f::row);
  return number != 0 && insideGrid(column, row) && townspersonAt(column, row) == number;
}

void decide(std::uint8_t* record) {
  const int column = field16(record, f::column), row = field16(record, f::row);
  record[f::walking] = 1;
  const int r = nextRandom() % 7;
  // The hero in the way of the first choice: turn the back on him.
  const struct {
    int dColumn, dRow;
    Facing turnTo;
  } heroTests[4] = {{1, 0, facingLeft}, {-1, 0, facingRight}, {0, -1, facingDown}, {0, 1, facingUp}};
  if (r < 4 && heroColumn() == column + heroTests[r].dColumn && heroRow() == row + heroTests[r].dRow) {
    record[f::facing] = heroTests[r].turnTo;
    record[f::walking] = 0;
    return;
  }
  if (r >= 4) {
    record[f::walking] = 0;
    return;
  }
  for (int tried = r; tried < 4; ++tried) {
    record[f::facing] = tryOrder[tried];
    const Cell target = cellInFacing(column, row, tryOrder[tried]);
    if (openTarget(target.column, target.row)) {
      townspeopleLayer[cellIndex(target.column, target.row)] = reservedCell;
      return;
    }
  }
  record[f::walking] = 0;
}

// The step ends in the cell its decision reserved. A record loaded in mid-step
// has reserved nothing: it stays put rather than walk into a wall, off the
// grid or onto someone else, whose number it would overwrite.
void finishStep(std::uint8_t* record) {
  const int column = field16(record, f::column), row = field16(record, f::row);
  const Cell target = cellInFacing(column, row, record[f::facing]);
  record[f::walking] = 0;
  if (townspersonAt(target.column, target.row) != reservedCell) return;
  townspeopleLayer[cellIndex(target.column, target.row)] = townspeopleLayer[cellIndex(column, row)];
  townspeopleLayer[cellIndex(column, row)] = 0;
  setField16(record, f::column, target.column);
  setField16(record, f::row, target.row);
}

}  // namespace

std::uint8_t* townspersonRecord(int number) { return townspeopleBlock + number * townspersonBytes; }

void advanceTownspeople() {
  if (++townspeopleTick != 3) return;
  for (int number = 0; number < townspeopleCount; ++number) advanceTownsperson(number);
  townspeopleTick = 0;
}

void advanceTownsperson(int number) {
  std::uint8_t* record = townspersonRecord(number);
  if (!inItsCell(number, record)) return;
  if (record[f::stepCounter] == 0 && record[f::stationary] == 0 && record[f::walking] == 0) decide(record);
  // A counter loaded above 15 counts up to 255 and wraps like the byte it is.
  record[f::stepCounter] = static_cast<std::uint8_t>(record[f::stepCounter] + 1);
  if (record[f::stepCounter] == 8) record[f::frame] = 1 - (record[f::frame] & 1);
  if (record[f::stepCounter] == 16) {
    record[f::stepCounter] = 0;
    record[f::frame] = 1 - (record[f::frame] & 1);
  }
  if (record[f::walking] == 1) {
    const int counter = record[f::stepCounter];
    const int facing = record[f::facing];
    setField16(record, f::offsetX, facing == facingRight ? counter : facing == facingLeft ? -counter : 0);
    setField16(record, f::offsetY, facing == facingDown ? counter : facing == facingUp ? -counter : 0);
  }
  if (record[f::stepCounter] == 0 && record[f::walking] == 1) finishStep(record);
}

void drawTownspeople() {
  for (int tileRow = 0; tileRow < 14; ++tileRow)
    for (int tileColumn = 0; tileColumn < 22; ++tileColumn) {
      const std::uint8_t number = townspersonAt(viewX + tileColumn, viewY + tileRow);
      if (number == 0 || number == reservedCell || number >= townspeopleCount) continue;
      const std::uint8_t* record = townspersonRecord(number);
      drawTownsperson(16 * tileColumn + field16(record, f::offsetX),
                      16 * tileRow + field16(record, f::offsetY) - 3, record);
    }
}

void drawTownsperson(int x, int y, const std::uint8_t* record) {
  setDrawTarget(VSCREEN2);
  const int index = (record[f::appearance] - 1) * 8 + record[f::facing] + record[f::frame];
  if (index < 0 || index > 15) return;
  // No partial clipping: a townsperson near the edge is not drawn at all.
  if (x >= 334 || y >= 200 || x < 0 || y < 0) return;
  const std::uint8_t* pixels = imagePixels(townspeopleImages[index]);
  for (int row = 0; row < 17; ++row)
    for (int column = 0; column < 16; ++column) {
      const std::uint8_t value = pixels[row * 16 + column];
      if (value == 0) continue;
      const std::size_t at = static_cast<std::size_t>(y + row) * vscreen2Width + x + column;
      if (at < vscreen2Bytes) VSCREEN2[at] = value;
    }
}

void talkToTownsperson() {
  const int heroFacing = party[firstHero].facing;
  if (heroFacing != facingRight && heroFacing != facingLeft && heroFacing != facingDown &&
      heroFacing != facingUp)
    return;
  const Cell cell = cellInFacing(heroColumn(), heroRow(), heroFacing);
  const std::uint8_t number = townspersonAt(cell.column, cell.row);
  if (number == 0 || number == reservedCell || number >= townspeopleCount) return;
  std::uint8_t* record = townspersonRecord(number);
  if (field16(record, f::offsetX) != 0 || field16(record, f::offsetY) != 0) return;
  const std::uint8_t remembered = record[f::facing];
  const std::uint8_t facingHero[8] = {facingLeft, 0, facingRight, 0, facingUp, 0, facingDown, 0};
  record[f::facing] = facingHero[heroFacing];
  auto redraw = [] {
    drawGroundStill();
    setDrawTarget(VSCREEN2);
    drawHero();
    drawUpperLayer();
    copyView(0, 0);
    presentMapView();
  };
  redraw();
  textBox(reinterpret_cast<char*>(record + f::message), f::messageBytes);
  record[f::facing] = remembered;
  redraw();
}

}  // namespace velmora
