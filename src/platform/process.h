// The operating system's side of the program: console output, process exit,
// the fatal exit and the window's close button.
#pragma once

#include <cstdarg>

namespace velmora {

void consolePrint(const char* text);
void consolePrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Ending the process unwinds to the program's entry (runProgram), which turns
// it into the exit status. The game never catches it: there is no recovery.
struct ProcessEnded {
  int status;
};
[[noreturn]] void endProcess(int status);

// A fatal exit reports failure to whatever started the program.
constexpr int fatalStatus = 1;

// A data file can't be opened or can't be played: shut down, print the
// message, end the process. The shut-down is the program's own; it registers
// it at start-up, so any subsystem can end the program without its top.
using ShutDownHandler = void (*)();
void setShutDownHandler(ShutDownHandler handler);
[[noreturn]] void fatalExit(const char* message);

// The game's answer to the window being closed (shut down, print the banner,
// end). The machines call closeRequested from inside a platform call on the
// game's thread; the handler runs once.
using CloseHandler = void (*)();
void setCloseHandler(CloseHandler handler);
void closeRequested();

// The player has chosen to end the game: the goodbye follows. A machine that
// records the session notes the key that did it, so that resuming the
// session stops just short of it.
void endingBegins();

}  // namespace velmora
