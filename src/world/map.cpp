#include "world/map.h"

#include <cstdio>
#include <cstring>

#include "app/lifecycle.h"
#include "assets/assets.h"
#include "platform/data_directory.h"
#include "platform/frame_buffers.h"
#include "platform/palette.h"

namespace velmora {

std::uint8_t tileGraphics[256 * tileBytes];
std::uint8_t groundLayer[mapCells];
std::uint8_t upperLayer[mapCells];
std::uint8_t itemLayer[mapCells * 2];
std::uint8_t townspeopleLayer[mapCells];
std::uint8_t exitLayer[mapCells];
char exitMapNames[exitCount * exitNameBytes];
std::uint8_t exitDestX[exitCount * 2];
std::uint8_t exitDestY[exitCount * 2];
std::uint8_t tileAttributes[256];
std::uint8_t townspeopleBlock[townspeopleCount * townspersonBytes];
std::uint8_t paletteSelector = 1;

namespace {

// A map may name only a file of the current directory: a name with a path in
// it could make a downloaded map open any file on the machine.
bool isPlainFileName(const char* name) {
  if (name[0] == '\0' || std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) return false;
  for (const char* c = name; *c; ++c)
    if (*c == '/' || *c == '\\' || *c == ':') return false;
  return true;
}

// The twelve blocks in file order; the destination columns come before the
// rows, and the townspeople layer between the item and the exit layers.
struct Block {
  void* array;
  std::size_t bytes;
};

const Block mapBlocks[] = {
    {tileGraphics, sizeof tileGraphics},         {groundLayer, sizeof groundLayer},
    {upperLayer, sizeof upperLayer},             {itemLayer, sizeof itemLayer},
    {townspeopleLayer, sizeof townspeopleLayer}, {exitLayer, sizeof exitLayer},
    {exitMapNames, sizeof exitMapNames},         {exitDestX, sizeof exitDestX},
    {exitDestY, sizeof exitDestY},               {tileAttributes, sizeof tileAttributes},
    {townspeopleBlock, sizeof townspeopleBlock}, {&paletteSelector, sizeof paletteSelector},
};

// The file loaded last, for messages about its data.
char loadedName[exitNameBytes] = "";

}  // namespace

void loadMap(const char* fileName) {
  std::FILE* file = isPlainFileName(fileName) ? std::fopen(dataFilePath(fileName), "rb") : nullptr;
  if (file == nullptr) fatalExit("Couldn't open file!\n\n");
  // A short file leaves the rest of every block as it was.
  for (const Block& block : mapBlocks)
    if (std::fread(block.array, 1, block.bytes, file) != block.bytes) break;
  std::fclose(file);
  std::snprintf(loadedName, sizeof loadedName, "%s", fileName);
  fill(videoMemory, 0, screenBytes);
  loadPalette256(mapBasePalette);
  // A selector outside 1..3 would index past the three palettes.
  const int palette = paletteSelector >= 1 && paletteSelector <= 3 ? paletteSelector : 1;
  loadPalette120(mapPalettes[palette - 1]);
}

const char* currentMapFile() { return loadedName; }

void clearMap() {
  for (const Block& block : mapBlocks) std::memset(block.array, 0, block.bytes);
  paletteSelector = 1;
  loadedName[0] = '\0';
}

}  // namespace velmora
