#include "support/spawned_runner.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/run_program.h"
#include "support/scratch_nodes.h"

namespace velmora::testing {

namespace {

// Puts what `stream` asks for on descriptor fd of the child.
void prepare(int fd, Stream stream, const std::filesystem::path& file, int brokenPipe) {
  if (stream == Stream::closed) {
    ::close(fd);
  } else if (stream == Stream::brokenPipe) {
    ::dup2(brokenPipe, fd);
  } else {
    // Input comes from /dev/null, so the file name passed for descriptor 0 isn't used.
    const int opened =
        fd == 0 ? ::open("/dev/null", O_RDONLY) : ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(opened, fd);
    // open takes the lowest free number, which can be fd itself; closing it then would undo the
    // work.
    if (opened != fd) ::close(opened);
  }
}

}  // namespace

ProgramRun spawnHeadless(const std::filesystem::path& folder, const Spawn& spawn) {
  const auto outFile = folder.parent_path() / (folder.filename().string() + ".stdout");
  const auto errFile = folder.parent_path() / (folder.filename().string() + ".stderr");
  std::vector<std::string> words = {VELMORA_HEADLESS};
  words.insert(words.end(), spawn.arguments.begin(), spawn.arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  // The reader goes before the child exists: its first write meets no reader.
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) return {};
  ::close(pipeEnds[0]);
  const pid_t child = ::fork();
  if (child == 0) {
    if (::chdir(folder.c_str()) != 0) ::_exit(126);
    prepare(0, spawn.in, "", pipeEnds[1]);
    prepare(1, spawn.out, outFile, pipeEnds[1]);
    prepare(2, spawn.err, errFile, pipeEnds[1]);
    if (pipeEnds[1] > 2) ::close(pipeEnds[1]);
    for (int signal : {SIGPIPE, SIGXFSZ, SIGALRM}) ::signal(signal, SIG_DFL);
    if (spawn.fileSizeLimit >= 0) {
      const rlimit limit{static_cast<rlim_t>(spawn.fileSizeLimit), static_cast<rlim_t>(spawn.fileSizeLimit)};
      ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // After the streams: their files lie beside the folder, where the user may not write.
    if (spawn.unprivileged && !becomeUnprivileged()) ::_exit(126);
    ::alarm(120);  // a run that hangs ends rather than the test
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(pipeEnds[1]);
  ProgramRun run;
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child) return run;
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  run.out = readWholeFile(outFile);
  run.err = readWholeFile(errFile);
  std::filesystem::remove(outFile);
  std::filesystem::remove(errFile);
  return run;
}

}  // namespace velmora::testing
