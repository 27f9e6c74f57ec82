/*
 * Rewinds the title's globals; with titleDone still 1, runTitleSequence would skip its whole loop.
 */
#include "title/reset.h"

#include <cstring>

#include "title/fire.h"
#include "title/lettering.h"
#include "title/title_sequence.h"

namespace velmora {

void resetTitle() {
  titleDone = 0;
  std::memset(fireBuffer, 0, sizeof fireBuffer);
  logoIntensity = 0;
  letteringTexture = nullptr;
}

}  // namespace velmora
