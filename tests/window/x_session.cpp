/*
 * Runs an Xvfb server as a child process and acts as an X client of it, to find a window by its
 * title and ask it to close. A successful start leaves the open connection that findWindow and
 * sendDeleteWindow both work through, so it has to come first. The destructor ends the connection
 * and then the server.
 */
#include "x_session.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <thread>

namespace velmora::testing {

namespace {

Display* asDisplay(void* connection) { return static_cast<Display*>(connection); }

// Only an exact title matches, and a window without a name never does. Xlib allocates the name, so
// it is freed here once compared.
bool titled(Display* display, Window window, const std::string& title) {
  char* found = nullptr;
  if (XFetchName(display, window, &found) == 0 || found == nullptr) return false;
  const bool same = title == found;
  XFree(found);
  return same;
}

// A window that exists but is not mapped yet does not count, so a match is really on screen.
bool viewable(Display* display, Window window) {
  XWindowAttributes attributes;
  return XGetWindowAttributes(display, window, &attributes) != 0 && attributes.map_state == IsViewable;
}

// The game opens and closes windows of its own while it starts (SDL probes the
// renderer), so a window listed a moment ago may be gone when it is asked for
// its name: that is no error for the search, which would otherwise end the
// test process.
int ignoreVanishedWindows(Display*, XErrorEvent*) { return 0; }

}  // namespace

// The connection goes first: Xlib ends the whole process when a server disappears under an open
// one. Waiting for the child leaves no zombie.
XSession::~XSession() {
  if (connection != nullptr) XCloseDisplay(asDisplay(connection));
  if (serverPid > 0) {
    kill(serverPid, SIGTERM);
    waitpid(serverPid, nullptr, 0);
  }
}

// Tries 20 display numbers, so 71 means :71 to :90, passing over those with a lock file.
bool XSession::start(int firstDisplay, const std::string& screen, std::string& why) {
  for (int number = firstDisplay; number < firstDisplay + 20; ++number) {
    if (std::filesystem::exists("/tmp/.X" + std::to_string(number) + "-lock")) continue;
    std::string candidate = std::to_string(number);
    candidate.insert(candidate.begin(), ':');  // not ":" + ..., which GCC 12 warns about
    const pid_t pid = fork();
    if (pid == 0) {
      const int quiet = open("/dev/null", O_WRONLY);
      dup2(quiet, 1);
      dup2(quiet, 2);
      execlp("Xvfb", "Xvfb", candidate.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
             "-noreset", static_cast<char*>(nullptr));
      // Reached only if Xvfb could not be executed; the parent reads 127 as not installed. _exit
      // keeps the forked copy from running the test process's exit handlers.
      _exit(127);
    }
    if (pid < 0) break;
    // The server is up once a client can connect; it may also have died.
    for (int attempt = 0; attempt < 100; ++attempt) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      int status = 0;
      if (waitpid(pid, &status, WNOHANG) == pid) {
        why = WIFEXITED(status) && WEXITSTATUS(status) == 127 ? "Xvfb is not installed"
                                                              : "Xvfb " + candidate + " stopped at once";
        break;
      }
      if (Display* display = XOpenDisplay(candidate.c_str())) {
        serverPid = pid;
        name = candidate;
        connection = display;
        return true;
      }
    }
    if (why == "Xvfb is not installed") return false;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
  }
  if (why.empty()) why = "no display from :" + std::to_string(firstDisplay) + " on accepted a connection";
  return false;
}

// Looks only at direct children of the root window, at least once even with no time left, and
// returns 0 on timeout.
unsigned long XSession::findWindow(const std::string& title, std::chrono::milliseconds timeout) {
  Display* display = asDisplay(connection);
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  const XErrorHandler previous = XSetErrorHandler(ignoreVanishedWindows);
  Window found = 0;
  for (;;) {
    Window root, parent, *children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) != 0) {
      for (unsigned int i = 0; i < count && found == 0; ++i)
        if (titled(display, children[i], title) && viewable(display, children[i])) found = children[i];
      if (children != nullptr) XFree(children);
    }
    if (found != 0 || std::chrono::steady_clock::now() >= deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // Errors arrive asynchronously, so the pending ones are drawn in while they are still ignored.
  XSync(display, False);
  XSetErrorHandler(previous);
  return found;
}

bool XSession::sendDeleteWindow(unsigned long window) {
  Display* display = asDisplay(connection);
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  const bool sent = XSendEvent(display, window, False, NoEventMask, &event) != 0;
  // Xlib buffers requests; without the flush the message could stay unsent while the caller waits
  // for the game to end.
  XFlush(display);
  return sent;
}

}  // namespace velmora::testing
