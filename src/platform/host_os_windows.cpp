// Windows: UTF-8 paths through the wide API, descriptors in binary mode.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
// windows.h first: the shell's and the C library's headers need its types.
#include <fcntl.h>
#include <io.h>
#include <knownfolders.h>
#include <process.h>
#include <shellapi.h>
#include <shlobj.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/host_os.h"

namespace velmora::host {

namespace {

std::wstring wide(const char* text) {
  const int length = ::MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
  if (length <= 0) return std::wstring();
  std::wstring result(static_cast<std::size_t>(length), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, text, -1, result.data(), length);
  result.resize(static_cast<std::size_t>(length - 1));
  return result;
}

// A path as the wide calls take it. Past MAX_PATH they refuse a path unless
// it is absolute, with backslashes and the \\?\ mark; a shorter one is left
// as given, so that relative names, '/' and device names behave as always.
std::wstring widePath(const char* path) {
  std::wstring given = wide(path);
  // A folder's own limit leaves room for an 8.3 name in it.
  const bool marked = given.rfind(L"\\\\?\\", 0) == 0 || given.rfind(L"\\\\.\\", 0) == 0;
  if (given.size() < MAX_PATH - 12 || marked) return given;
  const DWORD size = ::GetFullPathNameW(given.c_str(), 0, nullptr, nullptr);
  if (size == 0) return given;
  std::wstring full(size, L'\0');
  const DWORD length = ::GetFullPathNameW(given.c_str(), size, full.data(), nullptr);
  if (length == 0 || length >= size) return given;
  full.resize(length);
  if (full.rfind(L"\\\\", 0) == 0) return L"\\\\?\\UNC\\" + full.substr(2);  // \\server\share
  return L"\\\\?\\" + full;
}

std::string utf8(const wchar_t* text) {
  const int length = ::WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (length <= 0) return std::string();
  std::string result(static_cast<std::size_t>(length), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text, -1, result.data(), length, nullptr, nullptr);
  result.resize(static_cast<std::size_t>(length - 1));
  return result;
}

// The system's reasons as the C library's, for the same messages as on Linux.
int errnoOf(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_NETPATH:
    case ERROR_INVALID_DRIVE:
      return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return EACCES;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return EEXIST;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_WRITE_PROTECT:
      return EROFS;
    case ERROR_NOT_SAME_DEVICE:
      return EXDEV;
    case ERROR_DIRECTORY:
      return ENOTDIR;
    case ERROR_FILENAME_EXCED_RANGE:
      return ENAMETOOLONG;
    default:
      return EIO;
  }
}

int failed() {
  errno = errnoOf(::GetLastError());
  return -1;
}

constexpr std::int64_t unixEpochIn100Ns = 116444736000000000;  // 1601 to 1970

std::int64_t nsSince1970(const FILETIME& time) {
  const std::int64_t ticks =
      static_cast<std::int64_t>((static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime);
  return (ticks - unixEpochIn100Ns) * 100;
}

// Links and junctions only: other reparse points (cloud files, deduplicated
// ones) are the files they stand for.
bool symbolicLink(HANDLE handle, DWORD attributes) {
  if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) return false;
  FILE_ATTRIBUTE_TAG_INFO tag;
  if (!::GetFileInformationByHandleEx(handle, FileAttributeTagInfo, &tag, sizeof tag)) return false;
  return tag.ReparseTag == IO_REPARSE_TAG_SYMLINK || tag.ReparseTag == IO_REPARSE_TAG_MOUNT_POINT;
}

bool describe(HANDLE handle, Status& status) {
  switch (::GetFileType(handle)) {
    case FILE_TYPE_CHAR:
      status = {Kind::characterDevice, {}, 0};
      return true;
    case FILE_TYPE_PIPE:
      status = {Kind::fifo, {}, 0};
      return true;
    case FILE_TYPE_DISK:
      break;
    default:
      if (::GetLastError() != NO_ERROR) return failed(), false;
      status = {Kind::other, {}, 0};
      return true;
  }
  BY_HANDLE_FILE_INFORMATION information;
  if (!::GetFileInformationByHandle(handle, &information)) return failed(), false;
  const DWORD attributes = information.dwFileAttributes;
  status.kind = symbolicLink(handle, attributes)               ? Kind::link
                : (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? Kind::directory
                : (attributes & FILE_ATTRIBUTE_DEVICE) != 0    ? Kind::characterDevice
                                                               : Kind::regular;
  status.identity = {
      information.dwVolumeSerialNumber,
      (static_cast<std::uint64_t>(information.nFileIndexHigh) << 32) | information.nFileIndexLow};
  status.writtenNs = nsSince1970(information.ftLastWriteTime);
  return true;
}

constexpr DWORD shareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Attributes only: a handle with no access, directories included.
bool describePath(const char* path, DWORD flags, Status& status) {
  if (reservedDeviceName(path)) {
    status = {Kind::characterDevice, {}, 0};
    return true;
  }
  const HANDLE handle = ::CreateFileW(widePath(path).c_str(), 0, shareAll, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS | flags, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    // A bare drive ("C:") names its current folder, which no handle opens, and
    // a file another program holds is still a file: its own open says why.
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!::GetFileAttributesExW(widePath(path).c_str(), GetFileExInfoStandard, &data)) return failed(), false;
    const DWORD attributes = data.dwFileAttributes;
    status.kind = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? Kind::directory
                  : (attributes & FILE_ATTRIBUTE_DEVICE) != 0  ? Kind::characterDevice
                                                               : Kind::regular;
    status.identity = {};
    status.writtenNs = nsSince1970(data.ftLastWriteTime);
    return true;
  }
  const bool described = describe(handle, status);
  ::CloseHandle(handle);
  return described;
}

// The descriptor of a handle, which then owns it; binary whatever the mode.
int descriptorOf(HANDLE handle, int flags) {
  const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(handle), flags);
  if (fd < 0) {
    ::CloseHandle(handle);
    errno = EMFILE;
    return -1;
  }
  ::_setmode(fd, _O_BINARY);
  return fd;
}

bool reservedStem(const char* name, std::size_t length) {
  if (length < 3 || length > 4) return false;
  char upper[5] = {};
  for (std::size_t i = 0; i < length; ++i)
    upper[i] = name[i] >= 'a' && name[i] <= 'z' ? static_cast<char>(name[i] - 'a' + 'A') : name[i];
  if (length == 3)
    return std::strcmp(upper, "CON") == 0 || std::strcmp(upper, "PRN") == 0 ||
           std::strcmp(upper, "AUX") == 0 || std::strcmp(upper, "NUL") == 0;
  return (std::strncmp(upper, "COM", 3) == 0 || std::strncmp(upper, "LPT", 3) == 0) && upper[3] >= '1' &&
         upper[3] <= '9';
}

}  // namespace

bool statusOf(const char* path, Status& status) { return describePath(path, 0, status); }

bool entryStatusOf(const char* path, Status& status) {
  return describePath(path, FILE_FLAG_OPEN_REPARSE_POINT, status);
}

bool statusOf(int fd, Status& status) {
  const HANDLE handle = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
  if (handle == INVALID_HANDLE_VALUE) return errno = EBADF, false;
  return describe(handle, status);
}

// The last name of the path, up to its first dot or colon and with trailing
// spaces dropped, as the system reads it: "nul", "Con.txt", "com1 .log".
bool reservedDeviceName(const char* path) {
  const char* name = path;
  for (const char* at = path; *at != '\0'; ++at)
    if (*at == '/' || *at == '\\' || (*at == ':' && at == path + 1)) name = at + 1;
  std::size_t length = std::strcspn(name, ".:");
  while (length > 0 && name[length - 1] == ' ') --length;
  return reservedStem(name, length);
}

bool danglingLink(const char* path) {
  const DWORD attributes = ::GetFileAttributesW(widePath(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

// Shared for deleting and renaming too: a recording is read while it is
// written, and put in place while it is open.
int openToRead(const char* path) {
  const HANDLE handle = ::CreateFileW(widePath(path).c_str(), GENERIC_READ, shareAll, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return failed();
  return descriptorOf(handle, _O_RDONLY);
}

void readsBlock(int) {}

int createNew(const char* path) {
  const HANDLE handle = ::CreateFileW(widePath(path).c_str(), GENERIC_WRITE, shareAll, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return failed();
  return descriptorOf(handle, _O_WRONLY);
}

std::FILE* streamOf(int fd, const char* mode) { return ::_fdopen(fd, mode); }

long writeSome(int fd, const void* bytes, std::size_t length) {
  const unsigned most = 1u << 30;
  return ::_write(fd, bytes, static_cast<unsigned>(length < most ? length : most));
}

int truncate(int fd, std::int64_t length) {
  const errno_t error = ::_chsize_s(fd, length);
  if (error == 0) return 0;
  errno = error;
  return -1;
}

int close(int fd) { return ::_close(fd); }

int removeFile(const char* path) { return ::DeleteFileW(widePath(path).c_str()) ? 0 : failed(); }

// A read-only file is kept, as Windows keeps it (Wine would replace it).
int renameReplacing(const char* from, const char* to) {
  const std::wstring target = widePath(to);
  const DWORD attributes = ::GetFileAttributesW(target.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0 &&
      (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
    return errno = EACCES, -1;
  return ::MoveFileExW(widePath(from).c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING) ? 0 : failed();
}

int renameNoReplace(const char* from, const char* to) {
  return ::MoveFileExW(widePath(from).c_str(), widePath(to).c_str(), 0) ? 0 : failed();
}

// The folder inherits its parent's permissions: under the player's profile,
// the player's alone.
int makeFolder(const char* path) {
  return ::CreateDirectoryW(widePath(path).c_str(), nullptr) ? 0 : failed();
}

int changeFolder(const char* path) {
  if (reservedDeviceName(path)) return errno = ENOTDIR, -1;
  return ::SetCurrentDirectoryW(wide(path).c_str()) ? 0 : failed();
}

void absolutePath(std::string& path, std::error_code& fault) {
  if (reservedDeviceName(path.c_str())) return;
  const std::wstring given = wide(path.c_str());
  const DWORD size = ::GetFullPathNameW(given.c_str(), 0, nullptr, nullptr);
  std::wstring full(size, L'\0');
  const DWORD length = size == 0 ? 0 : ::GetFullPathNameW(given.c_str(), size, full.data(), nullptr);
  if (length == 0 || length >= size) {
    fault = std::error_code(static_cast<int>(::GetLastError()), std::system_category());
    return;
  }
  path = utf8(full.c_str());
}

bool folderNames(const char* folder, std::vector<std::string>& names) {
  names.clear();
  WIN32_FIND_DATAW found;
  const HANDLE search = ::FindFirstFileW(widePath((std::string(folder) + "/*").c_str()).c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return false;
  do {
    const std::string name = utf8(found.cFileName);
    if (name != "." && name != "..") names.push_back(name);
  } while (::FindNextFileW(search, &found));
  ::FindClose(search);
  return true;
}

std::size_t lastSeparator(const std::string& path) { return path.find_last_of("/\\"); }

std::size_t rootLength(const std::string& path) {
  auto separator = [&](std::size_t at) { return at < path.size() && (path[at] == '/' || path[at] == '\\'); };
  if (path.size() >= 2 && path[1] == ':') return separator(2) ? 3 : 2;
  if (separator(0) && separator(1)) {
    const std::size_t server = path.find_first_of("/\\", 2);
    const std::size_t share = server == std::string::npos ? server : path.find_first_of("/\\", server + 1);
    return share == std::string::npos ? path.size() : share + 1;
  }
  return separator(0) ? 1 : 0;
}

unsigned nameSalt() {
  LARGE_INTEGER now;
  ::QueryPerformanceCounter(&now);
  return static_cast<unsigned>(now.QuadPart) ^ static_cast<unsigned>(::GetCurrentProcessId()) << 12;
}

bool utcTime(std::time_t time, std::tm& utc) { return ::gmtime_s(&utc, &time) == 0; }

bool localTime(std::time_t time, std::tm& local) { return ::localtime_s(&local, &time) == 0; }

bool knownFolder(KnownFolder which, std::string& path) {
  PWSTR found = nullptr;
  const bool got = SUCCEEDED(
      ::SHGetKnownFolderPath(which == KnownFolder::localData ? FOLDERID_LocalAppData : FOLDERID_Pictures,
                             KF_FLAG_CREATE, nullptr, &found));
  if (got) {
    path = utf8(found);
    for (char& c : path)
      if (c == '\\') c = '/';
  }
  ::CoTaskMemFree(found);
  return got && !path.empty();
}

// The command line as the system keeps it, in UTF-16, whatever the console's
// code page made of the char arguments.
void takeArguments(int& argc, char**& argv) {
  int count = 0;
  LPWSTR* words = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (words == nullptr) return;
  static std::vector<std::string> texts;
  static std::vector<char*> pointers;
  texts.clear();
  for (int i = 0; i < count; ++i) texts.push_back(utf8(words[i]));
  ::LocalFree(words);
  pointers.clear();
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  argc = count;
  argv = pointers.data();
}

namespace {

UINT consoleCodePage = 0;

void restoreConsoleCodePage() { ::SetConsoleOutputCP(consoleCodePage); }

bool console(DWORD which) {
  DWORD mode = 0;
  const HANDLE handle = ::GetStdHandle(which);
  return handle != nullptr && handle != INVALID_HANDLE_VALUE && ::GetConsoleMode(handle, &mode);
}

}  // namespace

// Traces and pictures written to stdout are bytes: no "\r\n" for "\n". A
// Windows program has no closed descriptors to fill and no SIGPIPE. The
// messages are UTF-8, as a console shows them while the program runs (a
// name outside the console's own code page reads as it is); the console
// gets its code page back at the end.
void guardStandardStreams() {
  for (int fd = 0; fd <= 2; ++fd) ::_setmode(fd, _O_BINARY);
  if (!console(STD_OUTPUT_HANDLE) && !console(STD_ERROR_HANDLE)) return;
  const UINT shown = ::GetConsoleOutputCP();
  if (shown == 0 || shown == CP_UTF8 || !::SetConsoleOutputCP(CP_UTF8)) return;
  consoleCodePage = shown;
  std::atexit(restoreConsoleCodePage);
}

void ignoreFileSizeSignal() {}

}  // namespace velmora::host
