// velmora-assetc ART_DIR OUTPUT.cpp
//
// Turns the art under ART_DIR into the built-in tables of assets/assets.h.
// A source that breaks a rule, or an output that cannot be written, gets one
// line on stderr naming the file and the fault, exit status 1, and no output
// file (an older one stays as it was).
#include <sys/stat.h>

#include <iostream>
#include <string>

#include "assetc/asset_error.h"
#include "assetc/asset_loader.h"
#include "assetc/codegen.h"
#include "platform/files.h"

namespace {

// Else every source would be refused in turn with "not a directory".
void requireFolder(const std::string& artDir) {
  struct stat status;
  if (::stat(artDir.c_str(), &status) != 0) throw velmora::assetc::AssetError(artDir, "no such folder");
  if (!S_ISDIR(status.st_mode)) throw velmora::assetc::AssetError(artDir, "is not a folder");
}

}  // namespace

int main(int argc, char** argv) {
  velmora::files::guardStandardStreams();
  if (argc != 3) {
    std::cerr << "usage: velmora-assetc ART_DIR OUTPUT.cpp\n";
    return 2;
  }
  try {
    requireFolder(argv[1]);
    const velmora::assetc::AssetSet assets = velmora::assetc::loadAssets(argv[1]);
    std::string error;
    if (!velmora::files::writeFile(argv[2], velmora::assetc::generateAssetsSource(assets), error)) {
      std::cerr << error << '\n';
      return 1;
    }
    return 0;
  } catch (const std::exception& error) {
    std::cerr << error.what() << '\n';
    return 1;
  }
}
