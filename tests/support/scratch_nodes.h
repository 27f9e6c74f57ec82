// What the tests of refused paths need without leaving their own folder: a
// character device made there (never the machine's /dev), and a child that
// runs as an unprivileged user, whom a read-only folder stops even when the
// suite runs as root.
#pragma once

#include <filesystem>
#include <string>

namespace velmora::testing {

// Makes a node of the "full" device at path: reads give endless zeros and
// writes fail, so a tool that wrongly takes it harms nothing. Returns "" or
// why no node can be made here, for GTEST_SKIP.
std::string makeDeviceNode(const std::filesystem::path& path);

// Readies folder for a child that drops to the unprivileged user: as root the
// folder is opened to others (0755) and a child checks that user reaches it.
// Returns "" or why no child can run unprivileged here, for GTEST_SKIP.
std::string readyForUnprivilegedChild(const std::filesystem::path& folder);

// In a forked child, before it runs anything: as root, becomes the user
// "nobody" with no other groups; otherwise already unprivileged. False when
// the switch failed.
bool becomeUnprivileged();

}  // namespace velmora::testing
