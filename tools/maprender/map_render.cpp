#include "map_render.h"

#include <algorithm>
#include <cstring>

#include "machines/headless/headless_machine.h"
#include "platform/dac_to_rgb.h"
#include "platform/frame_buffers.h"
#include "platform/palette.h"
#include "world/map.h"
#include "world/map_drawing.h"
#include "world/view.h"

namespace velmora::maprender {
namespace {

// The game composes 22 x 14 cells around a view. Of each composition only the
// cells from (1, 1) to (19, 11) are taken: everyone who reaches into them, even
// in mid-step, stands in cells the game draws whole, never at the edges where
// it leaves a townsperson out.
constexpr int pieceColumns = 19, pieceRows = 11;

// An exit outline colour per exit number, bright enough to read on any tiles.
constexpr std::uint8_t exitColours[exitCount][3] = {
    {255, 255, 255}, {255, 0, 255},  {0, 255, 255}, {255, 255, 0},   {255, 64, 64},
    {64, 255, 64},   {64, 128, 255}, {255, 160, 0}, {255, 128, 192}, {160, 255, 255}};

// Palette indices first, coloured at the end, as the game's DAC would.
struct Canvas {
  int width, height;
  std::vector<std::uint8_t> pixels;
};

// The game's map state and buffers lent to the renderer: the map placed in the
// current map, its palette on the DAC of a headless machine, a composition
// buffer of its own. Everything borrowed is given back at the end.
class GameDrawing {
 public:
  GameDrawing(const MapFileView& map, bool townspeople) : machine(HeadlessOptions{}) {
    installMachine(&machine);
    placeMapBlocks(map.bytes(), mapFileBytes);
    if (!townspeople) std::memset(townspeopleLayer, nobodyInCell, sizeof townspeopleLayer);
    loadMapPalette();
    borrowedVscreen2 = VSCREEN2;
    VSCREEN2 = composition.data();
    borrowedView[0] = viewX;
    borrowedView[1] = viewY;
    borrowedFrame = animFrame;
    animFrame = 0;  // animated ground at rest
  }
  ~GameDrawing() {
    setDrawTarget(nullptr);
    VSCREEN2 = borrowedVscreen2;
    viewX = borrowedView[0];
    viewY = borrowedView[1];
    animFrame = borrowedFrame;
    installMachine(nullptr);
  }
  GameDrawing(const GameDrawing&) = delete;
  GameDrawing& operator=(const GameDrawing&) = delete;

  // The ground with the townspeople and, on request, the upper layer, as the
  // game composes them with (column, row) in composition cell (1, 1).
  const std::uint8_t* compose(int column, int row, bool upper) {
    viewX = static_cast<std::int16_t>(column - 1);
    viewY = static_cast<std::int16_t>(row - 1);
    drawGroundStill();
    if (upper) drawUpperLayer();
    return composition.data();
  }

 private:
  HeadlessMachine machine;  // the DAC's writes tell a machine
  std::vector<std::uint8_t> composition = std::vector<std::uint8_t>(vscreen2Bytes, 0);
  std::uint8_t* borrowedVscreen2 = nullptr;
  std::int16_t borrowedView[2] = {};
  std::uint8_t borrowedFrame = 0;
};

void drawRegion(GameDrawing& game, const RenderRequest& request, Canvas& canvas) {
  for (int top = 0; top < request.rows; top += pieceRows)
    for (int left = 0; left < request.columns; left += pieceColumns) {
      const std::uint8_t* composition = game.compose(request.column + left, request.row + top, request.upper);
      const int columns = std::min(pieceColumns, request.columns - left);
      const int rows = std::min(pieceRows, request.rows - top);
      for (int y = 0; y < rows * tileSize; ++y)
        std::memcpy(
            &canvas.pixels[static_cast<std::size_t>((top * tileSize + y) * canvas.width + left * tileSize)],
            composition + (tileSize + y) * vscreen2Width + tileSize, columns * tileSize);
    }
}

void colour(const Canvas& canvas, Picture& picture) {
  picture.width = canvas.width;
  picture.height = canvas.height;
  picture.rgb.resize(canvas.pixels.size() * 3);
  for (std::size_t i = 0; i < canvas.pixels.size(); ++i)
    for (int c = 0; c < 3; ++c) picture.rgb[i * 3 + c] = dacTo8Bit(dacEntries[canvas.pixels[i] * 3 + c]);
}

// Two pixels wide along each side where the neighbouring cell is not the same exit.
void outlineExits(const RenderRequest& request, Picture& picture) {
  auto paint = [&](int x, int y, const std::uint8_t* rgb) {
    std::memcpy(&picture.rgb[static_cast<std::size_t>(y * picture.width + x) * 3], rgb, 3);
  };
  for (int j = 0; j < request.rows; ++j)
    for (int i = 0; i < request.columns; ++i) {
      const int column = request.column + i, row = request.row + j;
      const std::uint8_t exit = exitAt(column, row);
      if (exit == 0) continue;
      const std::uint8_t* rgb = exitColours[exit % exitCount];
      for (int k = 0; k < tileSize; ++k)
        for (int d = 0; d < 2; ++d) {
          if (exitAt(column, row - 1) != exit) paint(16 * i + k, 16 * j + d, rgb);
          if (exitAt(column, row + 1) != exit) paint(16 * i + k, 16 * j + 15 - d, rgb);
          if (exitAt(column - 1, row) != exit) paint(16 * i + d, 16 * j + k, rgb);
          if (exitAt(column + 1, row) != exit) paint(16 * i + 15 - d, 16 * j + k, rgb);
        }
    }
}

}  // namespace

bool renderMap(const MapFileView& map, const RenderRequest& request, Picture& picture, std::string& error) {
  // In long long: a region of INT_MAX cells must be refused, not wrapped.
  const long long lastColumn = static_cast<long long>(request.column) + request.columns - 1;
  const long long lastRow = static_cast<long long>(request.row) + request.rows - 1;
  if (request.columns < 1 || request.rows < 1 || request.column < 0 || request.row < 0 ||
      lastColumn >= mapColumns || lastRow >= mapRows) {
    error = "the region does not lie inside the 240 x 200 grid";
    return false;
  }
  const std::uint8_t selector = map.paletteSelector();
  if (selector < firstPaletteSelector || selector > lastPaletteSelector) {
    error = "palette selector " + std::to_string(selector) + " is outside 1..3";
    return false;
  }
  Canvas canvas{request.columns * tileSize, request.rows * tileSize, {}};
  canvas.pixels.assign(static_cast<std::size_t>(canvas.width) * static_cast<std::size_t>(canvas.height), 0);
  GameDrawing game(map, request.townspeople);
  drawRegion(game, request, canvas);
  colour(canvas, picture);
  if (request.exits) outlineExits(request, picture);
  return true;
}

}  // namespace velmora::maprender
