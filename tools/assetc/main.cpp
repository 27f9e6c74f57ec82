// velmora-assetc ART_DIR OUTPUT.cpp
//
// Turns the art under ART_DIR into the built-in tables of assets/assets.h.
// A source that breaks a rule gets one line on stderr naming the file and the
// fault, exit status 1, and no output file.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "assetc/asset_error.h"
#include "assetc/asset_loader.h"
#include "assetc/codegen.h"

namespace {

// Through a temporary file, so a failed run never leaves a half-written table
// that the build would then take as up to date.
void writeOutput(const std::filesystem::path& output, const std::string& text) {
    const std::filesystem::path temporary = output.string() + ".partial";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        out.close();
        if (!out) throw velmora::assetc::AssetError(temporary.generic_string(), "cannot be written");
    }
    std::error_code error;
    std::filesystem::rename(temporary, output, error);
    if (error) throw velmora::assetc::AssetError(output.generic_string(), "cannot be written: " + error.message());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: velmora-assetc ART_DIR OUTPUT.cpp\n";
        return 2;
    }
    try {
        const velmora::assetc::AssetSet assets = velmora::assetc::loadAssets(argv[1]);
        writeOutput(argv[2], velmora::assetc::generateAssetsSource(assets));
        return 0;
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
}
