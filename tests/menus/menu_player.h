// Menu tests: the party menu over a VSCREEN filled with a pattern standing in
// for the map, and a player who presses keys whenever the game waits for one.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "assets/assets.h"
#include "game/item_table.h"
#include "game/party.h"
#include "menus/main_menu.h"
#include "menus/screen_text.h"
#include "pictures/png_writer.h"
#include "platform/frame_buffers.h"
#include "platform/keyboard.h"
#include "platform/palette.h"
#include "platform/process.h"
#include "support/screen_fixture.h"
#include "ui/cursor.h"

namespace velmora::testing {

// One press: keys held from a moment the game waits for input. A short press
// (one frame) lets go at the next frame or during the game's next pause,
// whichever comes first, as a player's tap does; a longer one is held for the
// given number of frames. check runs first, on the frame the game waits on.
struct Press {
  std::vector<std::uint8_t> keys;
  int frames = 1;
  std::function<void()> check = nullptr;
  std::string snapshot = "";              // a PNG of that frame, to look at (see below)
  std::function<bool()> until = nullptr;  // held until this holds, instead of for frames
};

inline std::vector<std::uint8_t> keyList(std::initializer_list<std::uint8_t> keys) { return keys; }

// The game waits for input when it shows a frame with the cursor drawn at
// (cursorX, cursorY), or when it polls keys many times without showing a frame
// (the wait for Space). A script that runs out, or a game that never waits,
// ends the run with ProcessEnded, as a fatal exit would.
class KeyPlayer {
 public:
  static constexpr int scriptRanOut = 97, runaway = 98;

  KeyPlayer(RecordingMachine& machine, std::vector<Press> presses)
      : machine(machine), presses(std::move(presses)) {
    machine.onPresent = [this](RecordingMachine&) { framePresented(); };
    machine.onPoll = [this](RecordingMachine&) { keyPolled(); };
  }

 private:
  static bool cursorShown() {
    const std::uint8_t* pixels = imagePixels(cursorImage);
    int ink = 0;
    for (int row = 0; row < 13; ++row)
      for (int column = 0; column < 16; ++column) {
        const std::uint8_t value = pixels[row * 16 + column];
        const int x = cursorX + column, y = cursorY + row;
        if (value == 0 || x >= 320 || y >= 200) continue;
        if (videoMemory[y * 320 + x] != value) return false;
        ++ink;
      }
    return ink > 0;
  }

  void release() {
    for (std::uint8_t code : {key::up, key::down, key::space, key::esc, key::tab, key::leftShift})
      holdKey(code, false);
    held = nullptr;
  }

  void startNext() {
    if (next == presses.size()) {
      ADD_FAILURE() << "the game waited for a key after the script's last press";
      endProcess(scriptRanOut);
    }
    held = &presses[next++];
    if (held->check) held->check();
    // Snapshots are for a person to look at, never compared: written only
    // when VELMORA_TEST_SNAPSHOTS names a folder, in the map's colours, and
    // without touching the DAC the game is using.
    const char* folder = std::getenv("VELMORA_TEST_SNAPSHOTS");
    if (!held->snapshot.empty() && folder != nullptr && folder[0] != '\0') {
      std::string error;
      const std::string path = std::string(folder) + "/" + held->snapshot;
      EXPECT_TRUE(writeFramePng(path, videoMemory, mapBasePalette, error)) << error;
    }
    for (std::uint8_t code : held->keys) holdKey(code, true);
    framesLeft = held->frames;
    pausesAtStart = machine.pauses.size();
  }

  void framePresented() {
    polls = 0;
    if (++frames > 200000) {
      ADD_FAILURE() << "the game ran on without waiting for a key";
      endProcess(runaway);
    }
    if (held && (held->until ? held->until() : --framesLeft == 0)) release();
    if (!held && cursorShown()) startNext();
  }

  // A tap ends in the game's first pause. Many polls without a frame: the game
  // spins on a held key (the player lets go) or waits for Space (the next
  // press comes).
  void keyPolled() {
    const bool tap = held && !held->until && held->frames == 1;
    if (tap && machine.pauses.size() > pausesAtStart) release();
    if (++polls < spinPolls) return;
    polls = 0;
    if (!held) {
      startNext();
    } else if (!held->until) {
      release();
    } else if (++spins > 100000) {
      ADD_FAILURE() << "the game spun on a held key forever";
      endProcess(runaway);
    }
  }

  static constexpr long spinPolls = 200;

  RecordingMachine& machine;
  std::vector<Press> presses;
  std::size_t next = 0;
  const Press* held = nullptr;
  int framesLeft = 0;
  std::size_t pausesAtStart = 0;
  long frames = 0, polls = 0, spins = 0;
};

// Runs a piece of the game to its end; false when the player had to stop it.
inline bool playThrough(const std::function<void()>& game) {
  try {
    game();
  } catch (const ProcessEnded&) {
    return false;
  }
  return true;
}

class MenuTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    clearItemTable();
    initParty();
    selection = 0;
  }

  // The player's presses, made while the game runs.
  void play(std::vector<Press> presses, const std::function<void()>& game) {
    KeyPlayer player(machine, std::move(presses));
    EXPECT_TRUE(playThrough(game));
    machine.onPresent = nullptr;
    machine.onPoll = nullptr;
  }

  // As the exploration loop runs the menu while Tab is held.
  void mainMenu(std::vector<Press> presses) {
    play(std::move(presses), [] {
      openMainMenu();
      runMainMenu();
      closeMainMenu();
    });
  }

  static std::string textOnScreen(int x, int y) { return textAt(videoMemory, x, y); }

  void carry(std::initializer_list<int> items) {
    for (int item : items) ASSERT_TRUE(addItem(item));
  }
};

// The presses of the main menu and its hero choices, by what they do.
inline Press down() { return {{key::down}}; }
inline Press up() { return {{key::up}}; }
inline Press space() { return {{key::space}}; }
inline Press esc() { return {{key::esc}}; }
inline Press noKey() { return {{}}; }

}  // namespace velmora::testing
