#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdio>

#include "machines/window/parent_console.h"

namespace velmora {

void useParentConsole() {
  // A stream its starter redirected keeps its file or pipe.
  const bool outAlone = ::GetStdHandle(STD_OUTPUT_HANDLE) == nullptr;
  const bool errorAlone = ::GetStdHandle(STD_ERROR_HANDLE) == nullptr;
  if (!outAlone && !errorAlone) return;
  if (!::AttachConsole(ATTACH_PARENT_PROCESS)) return;
  if (outAlone) std::freopen("CONOUT$", "w", stdout);
  if (errorAlone) std::freopen("CONOUT$", "w", stderr);
}

}  // namespace velmora
