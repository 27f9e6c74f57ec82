#define WIN32_LEAN_AND_MEAN
#include <windows.h>
// windows.h first, as everywhere: the other system headers may need it.
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <string>

#include "machines/window/parent_console.h"

namespace velmora {

namespace {

// The lines of a game with no console: a file of its own that the system
// removes when the process ends, however it ends.
HANDLE kept = INVALID_HANDLE_VALUE;

// Only the end of a long tale is shown: the fault is said last.
constexpr DWORD shownBytes = 3000;

void keepLinesAside() {
  wchar_t folder[MAX_PATH + 1];
  wchar_t name[MAX_PATH + 1];
  const DWORD length = ::GetTempPathW(MAX_PATH + 1, folder);
  if (length == 0 || length > MAX_PATH || ::GetTempFileNameW(folder, L"vel", 0, name) == 0) return;
  kept = ::CreateFileW(name, GENERIC_READ | GENERIC_WRITE,
                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, TRUNCATE_EXISTING,
                       FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (kept == INVALID_HANDLE_VALUE) {
    ::DeleteFileW(name);
    return;
  }
  // Both streams write through one file position, in the order they wrote.
  // A windowed program's streams have no descriptor, and the C library
  // reopens no such stream: each is made afresh on one of the file's.
  std::FILE* const streams[] = {stdout, stderr};
  const DWORD standard[] = {STD_OUTPUT_HANDLE, STD_ERROR_HANDLE};
  for (int i = 0; i < 2; ++i) {
    HANDLE writer = INVALID_HANDLE_VALUE;
    if (!::DuplicateHandle(::GetCurrentProcess(), kept, ::GetCurrentProcess(), &writer, 0, FALSE,
                           DUPLICATE_SAME_ACCESS))
      continue;
    const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(writer), _O_WRONLY | _O_BINARY);
    std::FILE* const stream = fd < 0 ? nullptr : ::_fdopen(fd, "wb");
    if (stream == nullptr) {
      if (fd >= 0)
        ::_close(fd);
      else
        ::CloseHandle(writer);
      continue;
    }
    *streams[i] = *stream;
    ::SetStdHandle(standard[i], writer);
  }
  std::setvbuf(stderr, nullptr, _IONBF, 0);
}

}  // namespace

void useParentConsole() {
  // A stream its starter redirected keeps its file or pipe.
  const bool outAlone = ::GetStdHandle(STD_OUTPUT_HANDLE) == nullptr;
  const bool errorAlone = ::GetStdHandle(STD_ERROR_HANDLE) == nullptr;
  if (!outAlone && !errorAlone) return;
  if (::AttachConsole(ATTACH_PARENT_PROCESS)) {
    if (outAlone) std::freopen("CONOUT$", "w", stdout);
    if (errorAlone) std::freopen("CONOUT$", "w", stderr);
    return;
  }
  if (outAlone && errorAlone) keepLinesAside();
}

int reportFailure(int status) {
  if (status == 0 || kept == INVALID_HANDLE_VALUE) return status;
  std::fflush(stdout);
  std::fflush(stderr);
  LARGE_INTEGER size{};
  ::GetFileSizeEx(kept, &size);
  LARGE_INTEGER from{};
  from.QuadPart = size.QuadPart > shownBytes ? size.QuadPart - shownBytes : 0;
  char bytes[shownBytes];
  DWORD got = 0;
  if (!::SetFilePointerEx(kept, from, nullptr, FILE_BEGIN) ||
      !::ReadFile(kept, bytes, shownBytes, &got, nullptr))
    got = 0;
  std::string said(bytes, got);
  // A cut tale starts at its next whole line; the box ends on the last one.
  if (from.QuadPart > 0 && said.find('\n') != std::string::npos) said.erase(0, said.find('\n') + 1);
  while (!said.empty() && (said.back() == '\n' || said.back() == '\r' || said.back() == ' ')) said.pop_back();
  if (said.empty()) said = "Velmora ended with status " + std::to_string(status) + ".";
  std::wstring text;
  const int length =
      ::MultiByteToWideChar(CP_UTF8, 0, said.data(), static_cast<int>(said.size()), nullptr, 0);
  std::wstring lines(static_cast<std::size_t>(length > 0 ? length : 0), L'\0');
  if (length > 0)
    ::MultiByteToWideChar(CP_UTF8, 0, said.data(), static_cast<int>(said.size()), lines.data(), length);
  for (const wchar_t c : lines) {
    if (c == L'\n' && (text.empty() || text.back() != L'\r')) text += L'\r';
    text += c;
  }
  ::MessageBoxW(nullptr, text.c_str(), L"Velmora", MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
  return status;
}

}  // namespace velmora
