// "intro.tdx": 230 headerless tiles of 16 x 16 bytes for the title band. It is
// opened anew at every title screen, so it is needed for the whole sequence.
#include "title/intro_tiles.h"

#include <cstdio>
#include <string>

#include "platform/data_directory.h"
#include "platform/process.h"
#include "world/map.h"

namespace velmora {

void loadIntroTiles() {
  std::string fault;  // a FIFO or a folder is a file the game cannot open
  std::FILE* file = openDataFile("intro.tdx", fault);
  if (file == nullptr) fatalExit("Files are missing!!\n");
  // A short file leaves the rest of the tiles as they were.
  for (int tile = 0; tile < introTileCount; ++tile)
    if (std::fread(tileGraphics + tile * tileBytes, 1, tileBytes, file) < tileBytes) break;
  std::fclose(file);
}

}  // namespace velmora
