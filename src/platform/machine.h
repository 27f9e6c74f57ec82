// The machine the game runs on: what DOS, the BIOS, the VGA card and the
// keyboard controller gave the original. The game never sees how a machine
// does its work; it reaches it only through the operations of platform/
// (waitRetrace, presentFrame, setDacEntry, keyDown, delayMs, ...), which call
// down into the one Machine installed for the run. Three machines exist:
// the headless one (virtual display, keyboard and clock), the SDL2 window and
// the web page.
#pragma once

#include <cstddef>
#include <cstdint>

namespace velmora {

enum class DisplayMode : std::uint8_t { text, mode13h };

class Machine {
 public:
  virtual ~Machine() = default;

  // BIOS video service: mode 13h or text mode 3.
  virtual void setDisplayMode(DisplayMode mode) = 0;

  // Returns at the start of the next vertical retrace (the next 70 Hz refresh).
  virtual void waitForRefresh() = 0;

  // Returns after the given number of milliseconds.
  virtual void pause(std::uint32_t milliseconds) = 0;

  // A key state was just read: the headless clock moves on, a window yields
  // the CPU after a burst of polls.
  virtual void keyPolled() = 0;

  // videoMemory was just replaced by a whole-frame presentation copy.
  virtual void framePresented() = 0;

  // videoMemory or the DAC changed some other way (a fill, a palette write);
  // it shows from the next refresh on.
  virtual void displayTouched() = 0;

  // Calendar time in seconds, the seed of the random generator.
  virtual std::int64_t calendarSeconds() = 0;

  // Memory for the game's buffers; nullptr when there is not enough.
  virtual void* allocate(std::size_t bytes) = 0;
  virtual void release(void* block) = 0;

  // The text console.
  virtual void consoleWrite(const char* text, std::size_t length) = 0;

  // What a session's recording notes and a replay relies on; the game's run
  // does not depend on them. The game is about to open data file `name` at
  // `path`; the player has chosen to end the game (what follows is the
  // goodbye).
  virtual void dataFileOpening(const char* name, const char* path) {
    (void)name;
    (void)path;
  }
  virtual void endingBegins() {}
};

// The machine for this run; set once before the game starts.
void installMachine(Machine* machine);
Machine& machine();
// The same, or nullptr before one is installed (a tool reading data files).
Machine* installedMachineOrNull();

// The whole program on a machine, returning its exit status. The machines
// that own their process's main loop are handed it by the program's main.
using ProgramEntry = int (*)(Machine& machine);

}  // namespace velmora
