// The player's own folders, as the desktop names them: where the game keeps
// its sessions (the XDG state folder) and where screenshots go (the pictures
// folder). Each is created on first use.
#pragma once

#include <string>

namespace velmora::userFolders {

// $XDG_STATE_HOME/velmora, else ~/.local/state/velmora; on Windows
// %LOCALAPPDATA%\Velmora. On failure returns false with "PATH: fault" in error.
bool stateFolder(std::string& folder, std::string& error);

// The desktop's pictures folder ($XDG_PICTURES_DIR, else the one named in
// ~/.config/user-dirs.dirs, else ~/Pictures; on Windows the Pictures known
// folder), then Velmora inside it.
bool picturesFolder(std::string& folder, std::string& error);

// The pictures folder as user-dirs.dirs names it: the value of
// XDG_PICTURES_DIR="..." with a leading $HOME replaced by home, or "" when the
// text names none. Absolute paths only, as the desktop's own tools take them.
std::string picturesDirFromUserDirs(const std::string& text, const std::string& home);

// Creates folder and its parents (mode 0700 for the ones it makes); a path
// that exists but is not a folder is a fault.
bool makeFolders(const std::string& folder, std::string& error);

}  // namespace velmora::userFolders
