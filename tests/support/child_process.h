// A program the window test starts (velmora, xdotool, import), with its own
// working folder, display and output file; ended by the test if still running.
#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace velmora::testing {

class ChildProcess {
 public:
  ChildProcess() = default;
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // output: a file for standard output and error, or empty for /dev/null;
  // errors, when given, takes standard error apart.
  bool start(const std::vector<std::string>& arguments, const std::string& folder, const std::string& display,
             const std::string& output, const std::string& errors = "");
  // The exit status, or -1 if it is still running after the timeout.
  int wait(std::chrono::milliseconds timeout);

 private:
  int pid = -1;
};

// Runs a program on the display to its end (at most 10 s); its exit status, or -1.
int runOnDisplay(const std::vector<std::string>& arguments, const std::string& display);

}  // namespace velmora::testing
