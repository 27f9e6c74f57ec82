/*
 * Works out the folders for sessions and pictures and creates them. Both lookups ask the host for
 * a known folder first, then try an absolute environment variable, then fall back to places under
 * HOME. Each ends in makeFolders, so a true result means that the folder is there.
 */
#include "pictures/user_folders.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/files.h"
#include "platform/host_os.h"

namespace velmora::userFolders {

namespace {

std::string environment(const char* name) {
  // An unset variable and an empty one both give "", which absolute() refuses, so callers treat
  // them alike.
  const char* value = std::getenv(name);
  return value != nullptr ? std::string(value) : std::string();
}

// The desktop ignores relative XDG paths; so do we.
bool absolute(const std::string& path) { return !path.empty() && path[0] == '/'; }

bool homeFolder(std::string& home, std::string& error) {
  home = environment("HOME");
  if (absolute(home)) return true;
  error = "no home folder (HOME is not an absolute path)";
  return false;
}

}  // namespace

bool makeFolders(const std::string& folder, std::string& error) {
  // end is the length of the prefix to look at, starting past the root, which is not created. With
  // a root of one character, "/a/b" is handled as "/a" at 2 and as "/a/b" at 4, so parents come
  // before children.
  for (std::size_t end = host::rootLength(folder) + 1; end <= folder.size(); ++end) {
    if (end != folder.size() && folder[end] != '/') continue;
    const std::string part = folder.substr(0, end);
    host::Status status;
    if (host::statusOf(part.c_str(), status)) {
      if (status.kind == host::Kind::directory) continue;
      error = part + ": not a folder";
      return false;
    }
    // EEXIST is accepted because another process may have made the folder since the lookup above.
    if (host::makeFolder(part.c_str()) != 0 && errno != EEXIST) {
      error = part + ": " + std::strerror(errno);
      return false;
    }
  }
  return true;
}

bool stateFolder(std::string& folder, std::string& error) {
  std::string known;
  if (host::knownFolder(host::KnownFolder::localData, known)) {
    folder = known + "/Velmora";
    return makeFolders(folder, error);
  }
  std::string base = environment("XDG_STATE_HOME");
  if (!absolute(base)) {
    // HOME is needed only for the fallback, so a missing HOME does no harm when XDG_STATE_HOME is
    // absolute.
    std::string home;
    if (!homeFolder(home, error)) return false;
    base = home + "/.local/state";
  }
  folder = base + "/velmora";
  return makeFolders(folder, error);
}

std::string picturesDirFromUserDirs(const std::string& text, const std::string& home) {
  const std::string key = "XDG_PICTURES_DIR=\"";
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    // Moving on before the checks lets every continue below reach the next line. After a last line
    // without a newline this is size + 1, which ends the loop.
    at = end + 1;
    // Blanks may precede the key, but a line commented out with # fails the comparison.
    const std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line.compare(first, key.size(), key) != 0) continue;
    const std::size_t close = line.find('"', first + key.size());
    if (close == std::string::npos) continue;
    std::string value = line.substr(first + key.size(), close - first - key.size());
    // $HOME counts only when it is the whole value or a slash follows: with home "/h",
    // "$HOME/Pics" becomes "/h/Pics", while "$HOMES/Pics" stays as it is and is refused below as
    // relative.
    if (value.rfind("$HOME", 0) == 0 && (value.size() == 5 || value[5] == '/'))
      value = home + value.substr(5);
    // The first complete entry decides, so a relative path there gives "" even if a later line
    // names an absolute one.
    return absolute(value) ? value : std::string();
  }
  return std::string();
}

bool picturesFolder(std::string& folder, std::string& error) {
  std::string known;
  if (host::knownFolder(host::KnownFolder::pictures, known)) {
    folder = known + "/Velmora";
    return makeFolders(folder, error);
  }
  std::string home;
  std::string base = environment("XDG_PICTURES_DIR");
  if (!absolute(base)) {
    // HOME is required before user-dirs.dirs is read, since its $HOME values and both fallbacks
    // below build on it.
    if (!homeFolder(home, error)) return false;
    std::string config = environment("XDG_CONFIG_HOME");
    if (!absolute(config)) config = home + "/.config";
    // A file that can't be read is no error here: its reason is dropped and ~/Pictures is used.
    std::string text, unused;
    base = files::readFile(config + "/user-dirs.dirs", text, unused) ? picturesDirFromUserDirs(text, home)
                                                                     : std::string();
    // A desktop that names home itself as the pictures folder gets a folder
    // of its own, not screenshots strewn among the player's files.
    if (base.empty() || base == home) base = home + "/Pictures";
  }
  folder = base + "/Velmora";
  return makeFolders(folder, error);
}

}  // namespace velmora::userFolders
