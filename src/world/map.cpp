#include "world/map.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "assets/assets.h"
#include "platform/data_directory.h"
#include "platform/frame_buffers.h"
#include "platform/palette.h"
#include "platform/process.h"

namespace velmora {

std::uint8_t tileGraphics[mapBlock::tileGraphicsBytes];
std::uint8_t groundLayer[mapBlock::groundLayerBytes];
std::uint8_t upperLayer[mapBlock::upperLayerBytes];
std::uint8_t itemLayer[mapBlock::itemLayerBytes];
std::uint8_t townspeopleLayer[mapBlock::townspeopleLayerBytes];
std::uint8_t exitLayer[mapBlock::exitLayerBytes];
char exitMapNames[mapBlock::exitMapNamesBytes];
std::uint8_t exitDestX[mapBlock::exitDestXBytes];
std::uint8_t exitDestY[mapBlock::exitDestYBytes];
std::uint8_t tileAttributes[mapBlock::tileAttributesBytes];
std::uint8_t townspeopleBlock[mapBlock::townspeopleBlockBytes];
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

// The twelve blocks in file order, each read straight into its array.
struct Block {
  void* array;
  std::size_t at, bytes;
};

namespace b = mapBlock;
constexpr Block mapBlocks[] = {
    {tileGraphics, b::tileGraphics, b::tileGraphicsBytes},
    {groundLayer, b::groundLayer, b::groundLayerBytes},
    {upperLayer, b::upperLayer, b::upperLayerBytes},
    {itemLayer, b::itemLayer, b::itemLayerBytes},
    {townspeopleLayer, b::townspeopleLayer, b::townspeopleLayerBytes},
    {exitLayer, b::exitLayer, b::exitLayerBytes},
    {exitMapNames, b::exitMapNames, b::exitMapNamesBytes},
    {exitDestX, b::exitDestX, b::exitDestXBytes},
    {exitDestY, b::exitDestY, b::exitDestYBytes},
    {tileAttributes, b::tileAttributes, b::tileAttributesBytes},
    {townspeopleBlock, b::townspeopleBlock, b::townspeopleBlockBytes},
    {&paletteSelector, b::paletteSelector, b::paletteSelectorBytes},
};

// loadMap reads the blocks one after another: the table must follow the file.
constexpr bool inFileOrder() {
  std::size_t at = 0;
  for (const Block& block : mapBlocks) {
    if (block.at != at) return false;
    at += block.bytes;
  }
  return at == mapFileBytes;
}
static_assert(inFileOrder());
static_assert(sizeof paletteSelector == b::paletteSelectorBytes);

// The file loaded last, for messages about its data.
char loadedName[exitNameBytes] = "";

}  // namespace

void loadMap(const char* fileName) {
  std::string fault;  // a FIFO or a folder is a file the game cannot open
  std::FILE* file = isPlainFileName(fileName) ? openDataFile(fileName, fault) : nullptr;
  if (file == nullptr) fatalExit("Couldn't open file!\n\n");
  // A short file leaves the rest of every block as it was.
  for (const Block& block : mapBlocks)
    if (std::fread(block.array, 1, block.bytes, file) != block.bytes) break;
  std::fclose(file);
  std::snprintf(loadedName, sizeof loadedName, "%s", fileName);
  fill(videoMemory, 0, screenBytes);
  loadMapPalette();
}

void placeMapBlocks(const std::uint8_t* file, std::size_t bytes) {
  for (const Block& block : mapBlocks) {
    if (block.at >= bytes) break;
    std::memcpy(block.array, file + block.at, std::min(block.bytes, bytes - block.at));
  }
}

void loadMapPalette() {
  loadPalette256(mapBasePalette);
  // A selector outside 1..3 would index past the three palettes.
  const int palette = paletteSelector >= firstPaletteSelector && paletteSelector <= lastPaletteSelector
                          ? paletteSelector
                          : firstPaletteSelector;
  loadPalette120(mapPalettes[palette - firstPaletteSelector]);
}

const char* currentMapFile() { return loadedName; }

void clearMap() {
  for (const Block& block : mapBlocks) std::memset(block.array, 0, block.bytes);
  paletteSelector = 1;
  loadedName[0] = '\0';
}

}  // namespace velmora
