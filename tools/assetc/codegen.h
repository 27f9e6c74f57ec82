// Writes the built-in tables declared in assets/assets.h as C++ source.
#pragma once

#include <string>

#include "assetc/asset_loader.h"

namespace velmora::assetc {

// The same assets always give the same text, byte for byte.
std::string generateAssetsSource(const AssetSet& assets);

}  // namespace velmora::assetc
