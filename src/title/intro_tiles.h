// The title screen's band tiles: "intro.tdx" into tiles 0..229 of tileGraphics.
#pragma once

namespace velmora {

constexpr int introTileCount = 230;
void loadIntroTiles();

}  // namespace velmora
