// What the tests of refused paths need without leaving their own folder: a
// character device made there (never the machine's /dev), and a child that
// a read-only folder stops even when the suite runs as root.
#pragma once

#include <filesystem>
#include <string>

namespace velmora::testing {

// Makes a node of the "full" device at path: reads give endless zeros and
// writes fail, so a tool that wrongly takes it harms nothing. Returns "" or
// why no node can be made here, for GTEST_SKIP.
std::string makeDeviceNode(const std::filesystem::path& path);

// As root, checks in folder that a child which gives up root's permission
// override is refused a read-only folder. Returns "" or why no child can run
// so here, for GTEST_SKIP.
std::string readyForUnprivilegedChild(const std::filesystem::path& folder);

// In a forked child, before it runs anything: as root, gives up the
// capabilities that override the permission bits (CAP_DAC_OVERRIDE,
// CAP_DAC_READ_SEARCH), for itself and whatever it runs; otherwise already
// unprivileged. False when that failed.
bool becomeUnprivileged();

}  // namespace velmora::testing
