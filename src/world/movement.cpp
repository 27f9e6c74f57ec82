// Steps: a step moves the hero a whole cell, but the view follows it pixel by
// pixel, 16 frames at normal pace and 8 with Left Shift; the map position
// changes only at the end.
#include "game/party.h"
#include "world/exploration.h"
#include "world/map.h"
#include "world/map_drawing.h"
#include "world/view.h"

namespace velmora {

namespace {

struct Direction {
  int dColumn, dRow;
};

void step(Direction direction) {
  const int column = heroColumn() + direction.dColumn, row = heroRow() + direction.dRow;
  // The target is tested once, before the step.
  if (groundBlocks(column, row) || townspersonAt(column, row) != 0) {
    resetWalk();
    drawMapFrame(true, 0, 0);
    return;
  }
  for (int offset = 0; offset <= 16; offset += stepSize) {
    heroX = static_cast<std::int16_t>(heroX + stepSize * direction.dColumn);
    heroY = static_cast<std::int16_t>(heroY + stepSize * direction.dRow);
    if (offset != 0) drawMapFrame(true, offset * direction.dColumn, offset * direction.dRow);
  }
  viewX = static_cast<std::int16_t>(viewX + direction.dColumn);
  viewY = static_cast<std::int16_t>(viewY + direction.dRow);
  resetHeroPosition();
}

}  // namespace

void stepRight() { step({1, 0}); }
void stepLeft() { step({-1, 0}); }
void stepDown() { step({0, 1}); }
void stepUp() { step({0, -1}); }

}  // namespace velmora
