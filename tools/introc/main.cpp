// velmora-introc BAND.png intro.tdx
//
// Builds the title band's tile file. A source that breaks a rule, or an output
// that cannot be written, gets one line on stderr naming the file and the
// fault, exit status 1, and no output file (an older one stays as it was).
#include <iostream>

#include "assetc/asset_error.h"
#include "intro_tiles.h"
#include "platform/files.h"

int main(int argc, char** argv) {
  velmora::files::guardStandardStreams();
  if (argc != 3) {
    std::cerr << "usage: velmora-introc BAND.png intro.tdx\n";
    return 2;
  }
  try {
    const std::vector<std::uint8_t> tiles = velmora::introc::compileIntroTiles(argv[1]);
    std::string error;
    if (!velmora::files::writeFile(argv[2], tiles.data(), tiles.size(), error)) {
      std::cerr << error << '\n';
      return 1;
    }
    return 0;
  } catch (const std::exception& error) {
    std::cerr << error.what() << '\n';
    return 1;
  }
}
