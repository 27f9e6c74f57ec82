/*
 * Passes console text to the installed machine and ends the program by throwing ProcessEnded; a
 * fatal exit runs the registered shut-down handler first.
 */
#include "platform/process.h"

#include <cstdio>
#include <cstring>

#include "platform/machine.h"

namespace velmora {

static CloseHandler closeHandler = nullptr;
static ShutDownHandler shutDownHandler = nullptr;
static bool closing = false;

void consolePrint(const char* text) { machine().consoleWrite(text, std::strlen(text)); }

void consolePrintf(const char* format, ...) {
  char line[512];
  va_list arguments;
  va_start(arguments, format);
  const int length = std::vsnprintf(line, sizeof line, format, arguments);
  va_end(arguments);
  // Longer text is cut to 511 characters; vsnprintf returns the uncut length, so strlen measures
  // what line holds.
  if (length > 0) machine().consoleWrite(line, std::strlen(line));
}

void endProcess(int status) { throw ProcessEnded{status}; }

void setShutDownHandler(ShutDownHandler handler) { shutDownHandler = handler; }

void fatalExit(const char* message) {
  if (shutDownHandler != nullptr) shutDownHandler();
  consolePrint(message);
  endProcess(fatalStatus);
}

void setCloseHandler(CloseHandler handler) {
  closeHandler = handler;
  closing = false;
}

void endingBegins() { machine().endingBegins(); }

void closeRequested() {
  if (closing || closeHandler == nullptr) return;
  // Set before the call, so a close request made while the handler runs returns at once.
  closing = true;
  closeHandler();
}

}  // namespace velmora
