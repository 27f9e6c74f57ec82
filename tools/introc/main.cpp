// velmora-introc BAND.png intro.tdx
//
// Builds the title band's tile file. A source that breaks a rule gets one line
// on stderr naming the file and the fault, exit status 1, and no output file.
#include <filesystem>
#include <fstream>
#include <iostream>

#include "assetc/asset_error.h"
#include "intro_tiles.h"

namespace {

// Through a temporary file, so a failed run never leaves a half-written file
// that the build would take as up to date.
void writeOutput(const std::filesystem::path& output, const std::vector<std::uint8_t>& bytes) {
  const std::filesystem::path temporary = output.string() + ".partial";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) throw velmora::assetc::AssetError(temporary.generic_string(), "cannot be written");
  }
  std::error_code error;
  std::filesystem::rename(temporary, output, error);
  if (error)
    throw velmora::assetc::AssetError(output.generic_string(), "cannot be written: " + error.message());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: velmora-introc BAND.png intro.tdx\n";
    return 2;
  }
  try {
    writeOutput(argv[2], velmora::introc::compileIntroTiles(argv[1]));
    return 0;
  } catch (const std::exception& error) {
    std::cerr << error.what() << '\n';
    return 1;
  }
}
