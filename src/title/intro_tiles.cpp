// "intro.tdx": 230 headerless tiles of 16 x 16 bytes for the title band. It is
// opened anew at every title screen, so it is needed for the whole sequence.
#include <cstdio>

#include "app/lifecycle.h"
#include "platform/data_directory.h"
#include "title/title_sequence.h"
#include "world/map.h"

namespace velmora {

void loadIntroTiles() {
  std::FILE* file = std::fopen(dataFilePath("intro.tdx"), "rb");
  if (file == nullptr) fatalExit("Files are missing!!\n");
  // A short file leaves the rest of the tiles as they were.
  for (int tile = 0; tile < introTileCount; ++tile)
    if (std::fread(tileGraphics + tile * tileBytes, 1, tileBytes, file) < tileBytes) break;
  std::fclose(file);
}

}  // namespace velmora
