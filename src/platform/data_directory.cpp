/*
 * Joins data file names to a directory kept for the whole process and opens them, telling the
 * installed machine, if there is one, before the open is tried.
 */
#include "platform/data_directory.h"

#include <cstdio>

#include "platform/files.h"
#include "platform/machine.h"

namespace velmora {

namespace {

char directoryName[1024] = "";
// The longest directory, 1023 characters, still leaves room for a slash and a name of 63.
char pathBuffer[sizeof directoryName + 64];

}  // namespace

void setDataDirectory(const char* directory) {
  const int length = std::snprintf(directoryName, sizeof directoryName, "%s", directory ? directory : "");
  // snprintf returns the length it wanted, so a directory that was cut short is noticed and
  // dropped for the current one.
  if (length < 0 || static_cast<std::size_t>(length) >= sizeof directoryName) directoryName[0] = '\0';
}

const char* dataFilePath(const char* name) {
  if (directoryName[0] == '\0') return name;
  const int length = std::snprintf(pathBuffer, sizeof pathBuffer, "%s/%s", directoryName, name);
  return length >= 0 && static_cast<std::size_t>(length) < sizeof pathBuffer ? pathBuffer : "";
}

std::FILE* openDataFile(const char* name, std::string& fault) {
  const char* path = dataFilePath(name);
  if (Machine* running = installedMachineOrNull()) running->dataFileOpening(name, path);
  return files::openForReading(path, fault);
}

}  // namespace velmora
