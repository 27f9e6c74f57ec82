/*
 * Takes the game from an empty machine to its closing banner and back to text mode.
 * runMainSequence drives it: startUp allocates the three screen buffers and sets up the devices,
 * then either the title and opening boxes or a chosen map leads into play, and a farewell box, a
 * fade and shutDown follow. Closing the program takes a shorter way out through endOnClose. The
 * buffers are globals shared with the rest of the game, so whoever releases one must also null its
 * pointer.
 */
#include "app/lifecycle.h"

#include <cstdint>

#include "app/start_at.h"
#include "app/version.h"
#include "assets/assets.h"
#include "game/item_database.h"
#include "game/party.h"
#include "platform/frame_buffers.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/palette.h"
#include "platform/process.h"
#include "platform/random.h"
#include "title/title_sequence.h"
#include "ui/text_box.h"
#include "ui/windows.h"
#include "world/exploration.h"
#include "world/view.h"

namespace velmora {

constexpr int normalStatus = 0;

// Hands back a zeroed buffer and never null: a failed allocation ends the process, so startUp
// needs no checks of its own.
static std::uint8_t* allocateScreen(std::size_t bytes, const char* failure, const char* allocated,
                                    const char* reset) {
  auto* buffer = static_cast<std::uint8_t*>(machine().allocate(bytes));
  if (buffer == nullptr) {
    // Still in text mode; buffers already allocated are left to the process exit.
    consolePrint(failure);
    // The code below relies on this call not returning, since it would otherwise fill a null
    // buffer.
    endProcess(fatalStatus);
  }
  consolePrint(allocated);
  fill(buffer, 0, bytes);
  consolePrint(reset);
  return buffer;
}

// The order matters: every console message comes before the switch to mode 13h, the windows are
// made after the buffers, and the draw target is set only once VSCREEN exists.
void startUp() {
  setShutDownHandler(shutDown);
  consolePrint("About to Init VSCREEN!\n");
  VSCREEN = allocateScreen(vscreenBytes, "Couldn't Init VSCREEN!\n", "Allocated 1 Virtual Screen\n",
                           "Reset that Virtual Screen\n");
  VSCREEN2 = allocateScreen(vscreen2Bytes, "Couldn't Init VSCREEN2!\n", "Allocated 2 Virtual Screen\n",
                            "Reset that Virtual Screen\n");
  IntroScreen = allocateScreen(introScreenBytes, "Couldn't Init Intro Screen!\n", "Allocated Intro Screen\n",
                               "Reset that Intro Screen\n");
  if (!createFixedWindows()) {
    consolePrint("Couldn't Init Windows!\n");
    endProcess(fatalStatus);
  }
  installKeyboard();
  consolePrint("Installed kb\n");
  // The calendar time is the seed, cut to 32 bits, so a run with a fixed time starts from the same
  // seed.
  seedRandom(static_cast<std::uint32_t>(machine().calendarSeconds()));
  machine().setDisplayMode(DisplayMode::mode13h);
  loadPalette256(startupPalette);
  setDrawTarget(VSCREEN);
  delayMs(500);
  loadItemDatabase();
  initHeroSprite();
  initParty();
}

// Takes the pointer by reference so that the global itself becomes null. reclaimProcess in
// program.cpp releases whichever buffers are not null once the run is over, and would release this
// one a second time otherwise.
static void releaseScreen(std::uint8_t*& buffer) {
  machine().release(buffer);
  buffer = nullptr;
}

void shutDown() {
  machine().setDisplayMode(DisplayMode::text);
  restoreKeyboard();
  releaseScreen(VSCREEN);
  releaseScreen(VSCREEN2);
  releaseScreen(IntroScreen);
  // startUp pointed drawing at VSCREEN, which has just been released.
  setDrawTarget(nullptr);
}

void printClosingBanner() {
  consolePrint("-= Velmora Exited With no Errors =-\n");
  consolePrint(copyrightLine);
  consolePrintf("Velmora Version %s", versionString);
  consolePrintf("\n\nComments: %s\nHomepage: %s", contactAddress, homepageAddress);
}

// Ends the process from wherever the game is when it is closed, with the same status as a normal
// end but without the farewell box or the fade. Text mode must be back before the banner is
// printed, so shutDown goes first.
static void endOnClose() {
  shutDown();
  printClosingBanner();
  endProcess(normalStatus);
}

// The texts of the main sequence's boxes; the box breaks them in place.
static char copyrightNotice[] = "Velmora Copyright (C) 1997 Corvantis. All rights reserved.";
// These texts have to stay writable arrays: a pointer to a literal could not be changed in place,
// and sizeof would give the pointer's size instead of the text's length with its final null.
static char instructions[] =
    "How to play: Press left shift to speed up text. Space to interact with things. Tab for main menu. Esc "
    "to exit game. Esc in menus to get out of them. Please note game is not finished and nothing  in it "
    "right now is final. Also note that some things don't work yet, Enjoy!";
static char goodbye[] = "Thank you for playing Velmora, by Brindlecott!";

int runMainSequence() {
  // Registered before startUp, so a handler is already in place while the devices are being set
  // up.
  setCloseHandler(endOnClose);
  startUp();
  if (const StartAt* start = startAt()) {
    // A modder's start: straight onto the map, as an exit would put the hero there.
    exploreMap(start->map, viewXFor(start->column), viewYFor(start->row));
  } else {
    // Without a chosen start the player sees the title, then the two opening boxes under the map
    // palette, and only then the map.
    runTitleSequence();
    loadPalette256(mapBasePalette);
    textBox(copyrightNotice, sizeof copyrightNotice);
    textBox(instructions, sizeof instructions);
    runExploration();
  }
  endingBegins();
  textBox(goodbye, sizeof goodbye);
  fadeToBlack();
  shutDown();
  printClosingBanner();
  return normalStatus;
}

}  // namespace velmora
