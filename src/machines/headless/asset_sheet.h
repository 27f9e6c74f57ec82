// One contact-sheet PNG of every built-in asset: both fonts with sample text,
// every sprite and tile enlarged with its palette, each palette as swatches.
#pragma once

#include <string>

namespace velmora {

bool writeAssetSheet(const std::string& path, std::string& error);

}  // namespace velmora
