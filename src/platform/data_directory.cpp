/*
 * Prefixes file names with a stored directory; a joined path lives in one static buffer that the
 * next join overwrites.
 */
#include "platform/data_directory.h"

#include <cstdio>

namespace velmora {

namespace {

char directoryName[1024] = "";
char pathBuffer[sizeof directoryName + 64];

}  // namespace

void setDataDirectory(const char* directory) {
  const int length = std::snprintf(directoryName, sizeof directoryName, "%s", directory ? directory : "");
  // A directory of 1024 bytes or more is dropped whole, so no truncated path is ever used.
  if (length < 0 || static_cast<std::size_t>(length) >= sizeof directoryName) directoryName[0] = '\0';
}

const char* dataFilePath(const char* name) {
  if (directoryName[0] == '\0') return name;
  const int length = std::snprintf(pathBuffer, sizeof pathBuffer, "%s/%s", directoryName, name);
  return length >= 0 && static_cast<std::size_t>(length) < sizeof pathBuffer ? pathBuffer : "";
}

}  // namespace velmora
