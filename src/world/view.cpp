/*
 * Keeps the view origin and hero image position that stepping and drawing share, and draws the
 * hero from his party record. A step shifts the image pixel by pixel, then moves the origin and
 * calls resetHeroPosition to put the image back at rest.
 */
#include "world/view.h"

#include <cstdint>

#include "assets/assets.h"
#include "game/party.h"
#include "platform/frame_buffers.h"

namespace velmora {

std::int16_t viewX = startViewX, viewY = startViewY;
std::int16_t stepSize = 1;
std::int16_t heroX = heroRestX, heroY = heroRestY;

namespace {
constexpr std::uint8_t walkPeriodFrames = 8;  // half the 16 frames of a step at normal pace
}

void initHeroSprite() {
  resetHeroPosition();
  PartyMember& hero = party[firstHero];
  hero.facing = facingDown;
  hero.walkFrame = 0;
  hero.walkCounter = 0;
  hero.walkPeriod = walkPeriodFrames;
}

void drawHero() {
  const PartyMember& hero = party[firstHero];
  // Facing 4 with walk frame 1 picks image 5; the mask keeps the index within 0 to 7.
  const int index = (hero.facing + hero.walkFrame) & 7;
  const std::uint8_t* pixels = imagePixels(heroImages[index]);
  for (int row = 0; row < 17; ++row)
    for (int column = 0; column < 16; ++column) {
      const std::uint8_t value = pixels[row * 16 + column];
      const int x = heroX + column, y = heroY + row;
      // Value 0 is transparent; without the x test, a pixel past one side would land in a
      // neighbouring row.
      if (value == 0 || x < 0 || x >= vscreen2Width || y < 0) continue;
      const std::size_t at = static_cast<std::size_t>(y) * vscreen2Width + x;
      if (at < drawTargetBytes) drawTarget[at] = value;
    }
}

void animateHero() {
  PartyMember& hero = party[firstHero];
  // With a period of 8, the eighth call flips the frame.
  if (++hero.walkCounter >= hero.walkPeriod) {
    hero.walkCounter = 0;
    hero.walkFrame = hero.walkFrame ? 0 : 1;
  }
  setDrawTarget(VSCREEN2);
  drawHero();
}

void resetHeroPosition() {
  heroX = heroRestX;
  heroY = heroRestY;
}

void resetWalk() {
  party[firstHero].walkFrame = 0;
  party[firstHero].walkCounter = 0;
}

}  // namespace velmora
