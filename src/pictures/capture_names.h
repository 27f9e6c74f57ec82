// The names of the player's screenshots and GIFs: the local time, with a
// clash number rather than replace a file taken in the same second, in the
// pictures folder.
#pragma once

#include <ctime>
#include <initializer_list>
#include <string>

namespace velmora {

// velmora-2026-12-24-153012 for a local time; clash 2 and on add "-2", "-3".
std::string captureStem(const std::tm& local, int clash);

// The first stem of that time for which no file folder/stem + ending exists
// for any of the endings (a link counts, dangling or not), or "" when
// thousands are taken. So a capture never replaces one taken earlier.
std::string freeCaptureStem(const std::string& folder, const std::tm& local,
                            std::initializer_list<const char*> endings);

// The pictures folder and a free stem in it for a capture made now: base is
// folder/stem; false with the fault when there is none.
bool captureBase(std::initializer_list<const char*> endings, std::string& base, std::string& error);

}  // namespace velmora
