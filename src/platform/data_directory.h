// Where the game opens its data files by name: the current directory, unless
// the program sets another before start-up (the fuzz harness does, so that it
// never changes the process's directory).
#pragma once

#include <cstdio>
#include <string>

namespace velmora {

// An empty or null directory means the current one. Kept as a copy.
void setDataDirectory(const char* directory);

// The path to open for a data file name; valid until the next call. A path
// that would not fit gives "", which no open finds.
const char* dataFilePath(const char* name);

// Opens a data file as files::openForReading does (nullptr with the fault),
// telling the machine which one first.
std::FILE* openDataFile(const char* name, std::string& fault);

}  // namespace velmora
