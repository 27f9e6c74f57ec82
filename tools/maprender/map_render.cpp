#include "map_render.h"

#include <cstring>

#include "assets/assets.h"
#include "platform/palette.h"

namespace velmora::maprender {
namespace {

constexpr int heroLift = 3;  // townspeople stand 3 pixels above their cell

// An exit outline colour per exit number, bright enough to read on any tiles.
constexpr std::uint8_t exitColours[exitCount][3] = {
    {255, 255, 255}, {255, 0, 255},  {0, 255, 255}, {255, 255, 0},   {255, 64, 64},
    {64, 255, 64},   {64, 128, 255}, {255, 160, 0}, {255, 128, 192}, {160, 255, 255}};

// Palette indices first, coloured at the end, as the game's DAC would.
struct Canvas {
  int width, height;
  std::vector<std::uint8_t> pixels;

  void set(int x, int y, std::uint8_t colour) {
    if (x >= 0 && x < width && y >= 0 && y < height) pixels[static_cast<std::size_t>(y * width + x)] = colour;
  }
};

void drawGround(const mapc::CompiledMap& map, const RenderRequest& request, Canvas& canvas) {
  for (int j = 0; j < request.rows; ++j)
    for (int i = 0; i < request.columns; ++i) {
      const std::uint8_t* tile =
          &map.tileGraphics[map.groundLayer[cellIndex(request.column + i, request.row + j)] * tileBytes];
      for (int y = 0; y < tileSize; ++y)
        for (int x = 0; x < tileSize; ++x) canvas.set(16 * i + x, 16 * j + y, tile[y * tileSize + x]);
    }
}

// The game's rule for upper tiles: a row is drawn whole, zeros included, when
// its first pixel is not 0, and left out otherwise.
void drawUpperLayer(const mapc::CompiledMap& map, const RenderRequest& request, Canvas& canvas) {
  for (int j = 0; j < request.rows; ++j)
    for (int i = 0; i < request.columns; ++i) {
      const std::uint8_t t = map.upperLayer[cellIndex(request.column + i, request.row + j)];
      if (t == 0) continue;
      const std::uint8_t* tile = &map.tileGraphics[t * tileBytes];
      for (int y = 0; y < tileSize; ++y) {
        if (tile[y * tileSize] == 0) continue;
        for (int x = 0; x < tileSize; ++x) canvas.set(16 * i + x, 16 * j + y, tile[y * tileSize + x]);
      }
    }
}

// In the game's scan order, so later townspeople cover earlier ones; the row
// below the region is scanned too, since a townsperson there reaches into it.
void drawTownspeople(const mapc::CompiledMap& map, const RenderRequest& request, Canvas& canvas) {
  for (int j = 0; j <= request.rows; ++j)
    for (int i = 0; i < request.columns; ++i) {
      if (!insideGrid(request.column + i, request.row + j)) continue;
      const std::uint8_t number = map.townspeopleLayer[cellIndex(request.column + i, request.row + j)];
      if (number == 0 || number >= townspeopleCount) continue;
      const mapc::Townsperson& person = map.townspeople[number];
      const int image = (person.appearance - 1) * 8 + person.facing + person.frame;
      if (image < 0 || image > 15) continue;
      const std::uint8_t* pixels = imagePixels(townspeopleImages[image]);
      const int left = 16 * i + person.offsetX, top = 16 * j + person.offsetY - heroLift;
      for (int y = 0; y < 17; ++y)
        for (int x = 0; x < 16; ++x)
          if (const std::uint8_t colour = pixels[y * 16 + x]) canvas.set(left + x, top + y, colour);
    }
}

void colour(const mapc::CompiledMap& map, const Canvas& canvas, Picture& picture) {
  std::uint8_t dac[paletteBytes];
  std::memcpy(dac, mapBasePalette, paletteBytes);
  std::memcpy(dac, mapPalettes[map.paletteSelector - 1], 120 * 3);
  picture.width = canvas.width;
  picture.height = canvas.height;
  picture.rgb.resize(canvas.pixels.size() * 3);
  for (std::size_t i = 0; i < canvas.pixels.size(); ++i)
    for (int c = 0; c < 3; ++c) picture.rgb[i * 3 + c] = dacTo8Bit(dac[canvas.pixels[i] * 3 + c] & 63);
}

// Two pixels wide along each side where the neighbouring cell is not the same exit.
void outlineExits(const mapc::CompiledMap& map, const RenderRequest& request, Picture& picture) {
  auto exitAt = [&](int column, int row) {
    return insideGrid(column, row) ? map.exitLayer[cellIndex(column, row)] : std::uint8_t{0};
  };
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

bool renderMap(const mapc::CompiledMap& map, const RenderRequest& request, Picture& picture,
               std::string& error) {
  // In long long: a region of INT_MAX cells must be refused, not wrapped.
  const long long lastColumn = static_cast<long long>(request.column) + request.columns - 1;
  const long long lastRow = static_cast<long long>(request.row) + request.rows - 1;
  if (request.columns < 1 || request.rows < 1 || request.column < 0 || request.row < 0 ||
      lastColumn >= mapColumns || lastRow >= mapRows) {
    error = "the region does not lie inside the 240 x 200 grid";
    return false;
  }
  if (map.paletteSelector < 1 || map.paletteSelector > 3) {
    error = "palette selector " + std::to_string(map.paletteSelector) + " is outside 1..3";
    return false;
  }
  Canvas canvas{request.columns * tileSize, request.rows * tileSize, {}};
  canvas.pixels.assign(static_cast<std::size_t>(canvas.width) * static_cast<std::size_t>(canvas.height), 0);
  drawGround(map, request, canvas);
  if (request.townspeople) drawTownspeople(map, request, canvas);
  if (request.upper) drawUpperLayer(map, request, canvas);
  colour(map, canvas, picture);
  if (request.exits) outlineExits(map, request, picture);
  return true;
}

}  // namespace velmora::maprender
