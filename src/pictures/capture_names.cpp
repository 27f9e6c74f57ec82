/*
 * Builds the path, without its ending, under which a capture made now is stored. captureBase gets
 * the folder first, then the local time, then asks freeCaptureStem for a name; each step can end
 * it with its own error.
 */
#include "pictures/capture_names.h"

#include <cstdio>

#include "pictures/user_folders.h"
#include "platform/host_os.h"

namespace velmora {

namespace {
constexpr int mostClashes = 9999;

bool localNow(std::tm& local) {
  const std::time_t now = std::time(nullptr);
  return host::localTime(now, local);
}
}  // namespace

std::string captureStem(const std::tm& local, int clash) {
  char stem[64];
  // tm_year counts from 1900 and tm_mon from 0, so 126 and 11 are written as 2026-12.
  std::snprintf(stem, sizeof stem, "velmora-%04d-%02d-%02d-%02d%02d%02d", local.tm_year + 1900,
                local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
  // The first try, clash 1, carries no number, so the numbered names begin at "-2".
  if (clash < 2) return stem;
  return std::string(stem) + "-" + std::to_string(clash);
}

std::string freeCaptureStem(const std::string& folder, const std::tm& local,
                            std::initializer_list<const char*> endings) {
  for (int clash = 1; clash <= mostClashes; ++clash) {
    const std::string stem = captureStem(local, clash);
    bool taken = false;
    for (const char* ending : endings) {
      host::Status status;
      // One existing ending rules the stem out for all of them, and the remaining lookups are then
      // skipped.
      taken = taken || host::entryStatusOf((folder + "/" + stem + ending).c_str(), status);
    }
    if (!taken) return stem;
  }
  return std::string();
}

bool captureBase(std::initializer_list<const char*> endings, std::string& base, std::string& error) {
  std::string folder;
  if (!userFolders::picturesFolder(folder, error)) return false;
  std::tm local{};
  if (!localNow(local)) {
    error = "the local time is unknown";
    return false;
  }
  const std::string stem = freeCaptureStem(folder, local, endings);
  // An empty stem means that all 9999 tries were taken.
  if (stem.empty()) {
    error = folder + ": every name for this second is taken";
    return false;
  }
  base = folder + "/" + stem;
  return true;
}

}  // namespace velmora
