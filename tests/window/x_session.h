// An X server of the test's own (Xvfb) and the few Xlib requests the window
// test needs; no Xlib type leaks out of x_session.cpp.
#pragma once

#include <chrono>
#include <string>

namespace velmora::testing {

class XSession {
 public:
  XSession() = default;
  ~XSession();
  XSession(const XSession&) = delete;
  XSession& operator=(const XSession&) = delete;

  // Starts Xvfb on a display it finds free; false with the reason when no
  // server could be started.
  bool start(const std::string& screen, std::string& why);
  const std::string& display() const { return name; }

  // The viewable top-level window with this title, or 0 after the timeout.
  unsigned long findWindow(const std::string& title, std::chrono::milliseconds timeout);
  // What a window manager sends when the close button is pressed.
  bool sendDeleteWindow(unsigned long window);

 private:
  int serverPid = -1;
  std::string name;
  void* connection = nullptr;  // Display*
};

}  // namespace velmora::testing
