// Steps: a step moves the hero a whole cell, but the view follows it pixel by
// pixel, 16 frames at normal pace and 8 with Left Shift; the map position
// changes only at the end.
#include "world/movement.h"

#include "game/party.h"
#include "world/map.h"
#include "world/map_drawing.h"
#include "world/view.h"

namespace velmora {

namespace {

struct Direction {
  int dColumn, dRow;
};

// The cell a step is entering, from its first frame to its last. The guard
// also clears it when a fatal exit ends the program in the middle of a step.
struct StepUnderWay {
  bool stepping = false;
  Cell target{};
} heroStep;

struct EnteringCell {
  explicit EnteringCell(Cell target) { heroStep = {true, target}; }
  ~EnteringCell() { heroStep = {}; }
  EnteringCell(const EnteringCell&) = delete;
  EnteringCell& operator=(const EnteringCell&) = delete;
};

void step(Direction direction) {
  const int column = heroColumn() + direction.dColumn, row = heroRow() + direction.dRow;
  // The target is tested once, before the step.
  if (groundBlocks(column, row) || townspersonAt(column, row) != 0) {
    resetWalk();
    drawMapFrame(true, 0, 0);
    return;
  }
  const EnteringCell entering({column, row});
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

bool heroEntering(int column, int row) {
  return heroStep.stepping && heroStep.target.column == column && heroStep.target.row == row;
}

void stepRight() { step({1, 0}); }
void stepLeft() { step({-1, 0}); }
void stepDown() { step({0, 1}); }
void stepUp() { step({0, -1}); }

}  // namespace velmora
