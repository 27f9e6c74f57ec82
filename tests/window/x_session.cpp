#include "x_session.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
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

bool XSession::start(const std::string& screen, std::string& why) {
  // Xvfb picks a free display itself and writes its number here once clients
  // can connect: lock files tell nothing of a server in another root that
  // shares the display sockets.
  int ready[2];
  if (pipe(ready) != 0) {
    why = "no pipe";
    return false;
  }
  const pid_t pid = fork();
  if (pid == 0) {
    close(ready[0]);
    const int quiet = open("/dev/null", O_WRONLY);
    dup2(quiet, 1);
    dup2(quiet, 2);
    const std::string fd = std::to_string(ready[1]);
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
           "-noreset", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(ready[1]);
  if (pid < 0) {
    close(ready[0]);
    why = "cannot start Xvfb";
    return false;
  }
  std::string number;
  pollfd waiting{ready[0], POLLIN, 0};
  char c;
  int polled = 0;
  while ((polled = poll(&waiting, 1, 10000)) == 1 && read(ready[0], &c, 1) == 1 && c != '\n') number += c;
  const bool timedOut = polled == 0;
  close(ready[0]);
  if (!number.empty() && number.find_first_not_of("0123456789") == std::string::npos) {
    std::string candidate = number;
    candidate.insert(candidate.begin(), ':');  // not ":" + ..., which GCC 12 warns about
    if (Display* display = XOpenDisplay(candidate.c_str())) {
      serverPid = pid;
      name = candidate;
      connection = display;
      return true;
    }
    why = "Xvfb " + candidate + " accepted no connection";
  }
  kill(pid, SIGTERM);
  int status = 0;
  waitpid(pid, &status, 0);
  if (why.empty()) {
    if (timedOut)
      why = "Xvfb gave no display within 10 s";
    else if (WIFEXITED(status) && WEXITSTATUS(status) == 127)
      why = "Xvfb is not installed";
    else
      why = "Xvfb stopped at once";
  }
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
