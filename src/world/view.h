// Where the map is seen from and where the hero image stands: the view origin
// is the map cell at the top-left of the 22 x 14-tile composition in VSCREEN2,
// and the hero's cell is always (viewX + heroViewColumn, viewY + heroViewRow).
#pragma once

#include <cstdint>
#include <string>

#include "world/map_file_layout.h"  // Facing

namespace velmora {

// The composition in VSCREEN2, in cells.
constexpr int compositionColumns = 22, compositionRows = 14;
// The hero's cell within the view, counted from its origin.
constexpr int heroViewColumn = 10, heroViewRow = 7;

// Where every run starts, on "maps.001": the hero's cell is (23, 15).
constexpr const char* startMapFile = "maps.001";
constexpr std::int16_t startViewX = 13, startViewY = 8;
constexpr int startColumn = startViewX + heroViewColumn, startRow = startViewY + heroViewRow;
// The hero's cell must stay where the 22 x 14 view around him lies inside the grid.
constexpr int heroLeft = heroViewColumn, heroRight = mapColumns - compositionColumns + heroViewColumn;
constexpr int heroTop = heroViewRow, heroBottom = mapRows - compositionRows + heroViewRow;
static_assert(heroRight == 228 && heroBottom == 193);
inline bool heroMayStand(int column, int row) {
  return column >= heroLeft && column <= heroRight && row >= heroTop && row <= heroBottom;
}
// "columns 10..228 and rows 7..193", for the messages that name that range.
inline std::string heroRange() {
  return "columns " + std::to_string(heroLeft) + ".." + std::to_string(heroRight) + " and rows " +
         std::to_string(heroTop) + ".." + std::to_string(heroBottom);
}

extern std::int16_t viewX, viewY;
extern std::int16_t stepSize;      // pixels per scroll frame: 1, or 2 with Left Shift
extern std::int16_t heroX, heroY;  // top-left of the hero image in VSCREEN2

constexpr int heroRestX = 160, heroRestY = 109;

inline int heroColumn() { return viewX + heroViewColumn; }
inline int heroRow() { return viewY + heroViewRow; }
// The view origin that puts the hero's cell on (column, row).
inline std::int16_t viewXFor(int column) { return static_cast<std::int16_t>(column - heroViewColumn); }
inline std::int16_t viewYFor(int row) { return static_cast<std::int16_t>(row - heroViewRow); }

// The cell one step from (column, row) in a facing direction.
struct Cell {
  int column, row;
};
inline Cell cellInFacing(int column, int row, int facing) {
  switch (facing) {
    case facingRight:
      return {column + 1, row};
    case facingLeft:
      return {column - 1, row};
    case facingDown:
      return {column, row + 1};
    case facingUp:
      return {column, row - 1};
    default:
      return {column, row};
  }
}

// The hero's sprite and its two-frame walk.
void initHeroSprite();
void drawHero();
void animateHero();
void resetHeroPosition();
void resetWalk();

}  // namespace velmora
