// The title cycle. titleDone is looked at only at the top of a cycle, so the
// cycle in which Enter was registered still ends with the story page.

#include "title/title_sequence.h"

#include "assets/assets.h"
#include "platform/frame_buffers.h"
#include "platform/palette.h"
#include "title/fire.h"
#include "title/scrolls.h"
#include "title/title_screen.h"

namespace velmora {

std::uint8_t titleDone = 0;

void runTitleSequence() {
  while (titleDone == 0) {
    runFireEffect();
    prepareCredits();
    scrollCredits();
    runTitleScreen();
    prepareStory();
    scrollStory();
  }
  fill(videoMemory, 0, screenBytes);
  fill(VSCREEN, 0, screenBytes);
  loadPalette256(startupPalette);
  // The pages were lettered into IntroScreen; what follows composes in VSCREEN.
  setDrawTarget(VSCREEN);
}

}  // namespace velmora
