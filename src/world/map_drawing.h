// The map frame: ground (with the townspeople), hero, upper layer, composed
// in VSCREEN2 with a one-tile margin, then the visible window copied to
// VSCREEN shifted by the scroll offset of a step under way.
#pragma once

#include <cstdint>

namespace velmora {

void drawGround();
void drawGroundStill();
void drawUpperLayer();
void blitTile(int x, int y, std::uint8_t tile);
void blitTileMasked(int x, int y, std::uint8_t tile);
void copyView(int dx, int dy);

// One whole map frame in its fixed order; the hero is animated or only drawn.
void drawMapFrame(bool animate, int dx, int dy);

}  // namespace velmora
