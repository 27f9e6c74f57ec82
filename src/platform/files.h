// Files as the game, the runner and the tools meet them: inputs that must be
// regular files (a FIFO or a device must never hang or feed a reader), and
// outputs that appear whole or not at all.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace velmora::files {

// Opens a regular file for reading without ever blocking on a FIFO or a
// device. On refusal returns nullptr and sets `fault` to what the path is
// ("no such file", "is a directory", "is a FIFO", ...), for "PATH: fault".
std::FILE* openForReading(const char* path, std::string& fault);

// The whole of a regular file. On failure `error` is "PATH: fault".
bool readFile(const std::string& path, std::string& bytes, std::string& error);
// The same with the fault alone, for callers that name the file their own way.
bool readFileOrFault(const char* path, std::string& bytes, std::string& fault);

// A file written beside its destination under a temporary name and renamed
// over it only once every write, the flush and the close have succeeded; a
// destination that is a directory is refused before anything is written.
// Dropped without commit(), the temporary file is removed.
class OutputFile {
 public:
  OutputFile() = default;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile() { discard(); }

  bool open(const std::string& path, std::string& error);
  std::FILE* stream() const { return stream_; }
  // Writes; a failure is kept by the stream and reported by commit().
  void write(const void* bytes, std::size_t length);
  void write(std::string_view text) { write(text.data(), text.size()); }
  // Open and no write has failed yet (a writer can stop early).
  bool isOpen() const { return stream_ != nullptr; }
  bool good() const { return stream_ != nullptr && writeError_ == 0; }
  bool commit(std::string& error);
  void discard();

 private:
  std::string path_;
  std::string temporary_;
  std::FILE* stream_ = nullptr;
  int writeError_ = 0;  // the first failed write's errno
};

// Creates an empty file beside path under a hidden temporary name, with the
// mode any new file gets; its descriptor, or -1 with errno. For an output that
// is renamed into place before it is whole (a recording written as it plays).
int createBeside(const std::string& path, std::string& temporary);

// One call for a whole output.
bool writeFile(const std::string& path, const void* bytes, std::size_t length, std::string& error);
inline bool writeFile(const std::string& path, std::string_view bytes, std::string& error) {
  return writeFile(path, bytes.data(), bytes.size(), error);
}

// For every program's main, first thing: descriptors 0, 1 and 2 that were
// closed are opened on /dev/null (so no output file can take their number and
// receive console lines), and a reader that goes away early gives failed
// writes instead of SIGPIPE.
void guardStandardStreams();

}  // namespace velmora::files
