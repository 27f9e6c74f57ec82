// The operating system under the files, the folders and the process: one
// implementation per system (host_os_posix.cpp, host_os_windows.cpp), chosen
// by the build. Paths are UTF-8 with '/' between names everywhere above this;
// descriptors are the C library's, in binary mode. Failures leave errno set.
#pragma once

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>
#include <system_error>
#include <vector>

namespace velmora::host {

enum class Kind { regular, directory, fifo, characterDevice, blockDevice, socket, link, other };

// Tells files apart where names cannot: the same file under two names, or
// another file put under a name since.
struct Identity {
  std::uint64_t volume = 0;
  std::uint64_t index = 0;
  bool operator==(const Identity&) const = default;
};

struct Status {
  Kind kind = Kind::other;
  Identity identity;
  std::int64_t writtenNs = 0;  // last modified, since 1970 UTC
};

// The path itself (links followed), the name alone (a link is a link), an
// open descriptor. False with errno.
bool statusOf(const char* path, Status& status);
bool entryStatusOf(const char* path, Status& status);
bool statusOf(int fd, Status& status);

// A name the system keeps for a device wherever it appears (Windows' CON,
// NUL, COM1...): such a path is that device, whatever the folder holds.
bool reservedDeviceName(const char* path);
// The name exists only as a link to nothing.
bool danglingLink(const char* path);

// Opens for reading without blocking on a FIFO or a device, directories
// included so that they can be told apart; readsBlock once it is checked.
int openToRead(const char* path);
void readsBlock(int fd);
// Creates a new file (never an existing one) for writing, with the mode any
// new file gets; EEXIST when the name is taken.
int createNew(const char* path);
std::FILE* streamOf(int fd, const char* mode);
long writeSome(int fd, const void* bytes, std::size_t length);
int truncate(int fd, std::int64_t length);
int close(int fd);

int removeFile(const char* path);
int renameReplacing(const char* from, const char* to);
// EEXIST when the name is taken, even by a dangling link.
int renameNoReplace(const char* from, const char* to);
// For the player alone where the system can say so.
int makeFolder(const char* path);
int changeFolder(const char* path);
// The path from the current folder's, in place; a device's reserved name
// stays as it was given.
void absolutePath(std::string& path, std::error_code& fault);
// The names in a folder ("." and ".." may be among them); false when it
// cannot be read.
bool folderNames(const char* folder, std::vector<std::string>& names);

// Where the last folder of a path ends ('/', and on Windows '\\' too), or
// npos.
std::size_t lastSeparator(const std::string& path);

// How much of a path names its root, never to be made as a folder: "" on
// POSIX (its '/' is the first folder's start), "C:/" or "//server/share/" on
// Windows.
std::size_t rootLength(const std::string& path);

// Varies between processes and moments: for temporary names.
unsigned nameSalt();
bool utcTime(std::time_t time, std::tm& utc);
bool localTime(std::time_t time, std::tm& local);

// The folders the system itself names for a program's state and for the
// player's pictures; false where the desktop's environment names them.
enum class KnownFolder { localData, pictures };
bool knownFolder(KnownFolder which, std::string& path);

// First thing in every main: the arguments as UTF-8 (the system may hand
// them over in another encoding), standard streams that are open and binary,
// and a file size limit or a reader gone away met as failed writes.
void takeArguments(int& argc, char**& argv);
void guardStandardStreams();
void ignoreFileSizeSignal();

}  // namespace velmora::host
