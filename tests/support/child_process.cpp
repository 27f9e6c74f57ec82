/*
 * Starts a program with fork and execvp and polls for its end against a deadline. The process id
 * carries the state between calls: start sets it, wait clears it once the child is reaped, and the
 * destructor kills and reaps whatever is left.
 */
#include "support/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <thread>

namespace velmora::testing {

// The guard matters: kill with -1 would signal every process the user may signal, and pid is -1
// before a start, after a failed fork and after a completed wait.
ChildProcess::~ChildProcess() {
  if (pid <= 0) return;
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

bool ChildProcess::start(const std::vector<std::string>& arguments, const std::string& folder,
                         const std::string& display, const std::string& output, const std::string& errors) {
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  pid = fork();
  if (pid == 0) {
    // A failure in the child shows only as an exit status: 126 for the folder, 127 for the
    // program. start itself still returns true.
    if (!folder.empty() && chdir(folder.c_str()) != 0) _exit(126);
    setenv("DISPLAY", display.c_str(), 1);
    // In a sanitizer build: D-Bus and the GL driver that SDL loads keep memory
    // to the end, which LeakSanitizer would count against the game.
    std::string sanitizer = getenv("ASAN_OPTIONS") ? getenv("ASAN_OPTIONS") : "";
    setenv("ASAN_OPTIONS", (sanitizer.empty() ? sanitizer : sanitizer + ":").append("detect_leaks=0").c_str(),
           1);
    const int out = output.empty() ? open("/dev/null", O_WRONLY)
                                   : open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(out, 1);
    dup2(errors.empty() ? out : open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  return pid > 0;
}

int ChildProcess::wait(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) {
      pid = -1;
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    // pid is kept on a timeout, so the caller can wait again or leave the child to the destructor.
    if (std::chrono::steady_clock::now() >= deadline) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

int runOnDisplay(const std::vector<std::string>& arguments, const std::string& display) {
  ChildProcess tool;
  if (!tool.start(arguments, "", display, "")) return -1;
  return tool.wait(std::chrono::seconds(10));
}

}  // namespace velmora::testing
