// Every file the runner writes (trace, snapshots, GIF, asset sheet) either
// appears whole or fails the run with status 3 and one line "PATH: fault";
// nothing partial is left, and the run's own end (here a stop at the refresh
// limit, status 124) never hides a failed output.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/scratch_nodes.h"
#include "support/spawned_runner.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using testing::TemporaryFolder;

constexpr int outputStatus = 3;
const std::string stopped = "headless: stopped after 400 refreshes\n";

// One output option with the arguments that make it, for a destination.
struct Output {
  const char* name;
  std::vector<std::string> (*arguments)(const std::string& path);
};

const Output outputs[] = {
    {"Trace",
     [](const std::string& path) {
       return std::vector<std::string>{"--trace", path};
     }},
    // Refresh 150 is the fire: a picture too rich to compress to nothing.
    {"Snapshot",
     [](const std::string& path) {
       return std::vector<std::string>{"--snap", "150=" + path};
     }},
    {"LastSnapshot",
     [](const std::string& path) {
       return std::vector<std::string>{"--snap-last", path};
     }},
    {"Gif",
     [](const std::string& path) {
       return std::vector<std::string>{"--gif", path};
     }},
    {"AssetSheet",
     [](const std::string& path) {
       return std::vector<std::string>{"--asset-sheet", path};
     }},
};

void PrintTo(const Output& output, std::ostream* out) { *out << output.name; }

std::vector<std::string> runArguments(const Output& output, const std::string& path) {
  std::vector<std::string> arguments = {"--data", VELMORA_DATA_DIR, "--max-refreshes", "400"};
  const auto own = output.arguments(path);
  arguments.insert(arguments.end(), own.begin(), own.end());
  return arguments;
}

std::vector<std::string> entriesOf(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Destinations that cannot be created: refused before the game starts.
struct Destination {
  const char* name;
  const char* path;  // inside the test's output folder
  const char* fault;
};

const Destination destinations[] = {
    {"Folder", "folder", "is a directory"},
    {"MissingFolder", "no/such/out.file", "cannot be written: No such file or directory"},
    {"Device", "device", "is a character device, not a regular file"},
    {"ReadOnlyFolder", "locked/out.file", "cannot be written: Permission denied"},
};

void PrintTo(const Destination& destination, std::ostream* out) { *out << destination.name; }

class UncreatableOutput : public ::testing::TestWithParam<std::tuple<Output, Destination>> {};

TEST_P(UncreatableOutput, IsRefusedBeforeTheGameStarts) {
  const auto& [output, destination] = GetParam();
  TemporaryFolder folder;
  fs::create_directory(folder / "folder");
  fs::create_directory(folder / "locked");
  fs::permissions(folder / "locked", fs::perms{0555});  // an unprivileged run may look in, not write
  std::vector<std::string> made = {"folder", "locked"};
  testing::Spawn spawn;
  if (std::string(destination.name) == "Device") {
    const std::string why = testing::makeDeviceNode(folder / "device");
    if (!why.empty()) GTEST_SKIP() << why;
    made = {"device", "folder", "locked"};
  }
  if (std::string(destination.name) == "ReadOnlyFolder") {
    const std::string why = testing::readyForUnprivilegedChild(folder.path());
    if (!why.empty()) GTEST_SKIP() << why;
    spawn.unprivileged = true;
  }
  const std::string path = (folder / destination.path).string();
  spawn.arguments = runArguments(output, path);
  const auto run = testing::spawnHeadless(folder.path(), spawn);
  EXPECT_EQ(run.status, outputStatus);
  EXPECT_EQ(run.err, "velmora-headless: " + path + ": " + destination.fault + "\n");
  EXPECT_EQ(run.out, "");  // the game never started
  EXPECT_EQ(entriesOf(folder.path()), made);
  fs::permissions(folder / "locked", fs::perms::owner_all);
}

INSTANTIATE_TEST_SUITE_P(Outputs, UncreatableOutput,
                         ::testing::Combine(::testing::ValuesIn(outputs), ::testing::ValuesIn(destinations)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + std::get<1>(info.param).name;
                         });

class FullDisk : public ::testing::TestWithParam<Output> {};

// A file size limit stands in for a full disk: writes past it fail with EFBIG.
TEST_P(FullDisk, FailsTheRunAndLeavesNothing) {
  TemporaryFolder folder;
  const std::string path = (folder / "out.file").string();
  testing::Spawn spawn{runArguments(GetParam(), path)};
  spawn.fileSizeLimit = 1024;  // the console lines fit; no output does
  const auto run = testing::spawnHeadless(folder.path(), spawn);
  EXPECT_EQ(run.status, outputStatus);
  const bool sheet = std::string(GetParam().name) == "AssetSheet";  // no run, no stop
  EXPECT_EQ(run.err,
            (sheet ? "" : stopped) + "velmora-headless: " + path + ": cannot be written: File too large\n");
  EXPECT_EQ(entriesOf(folder.path()), std::vector<std::string>{});
}

// The same runs without the limit write their outputs and keep the run's status.
TEST_P(FullDisk, WithoutTheLimitTheOutputIsWritten) {
  TemporaryFolder folder;
  const std::string path = (folder / "out.file").string();
  const auto run = testing::spawnHeadless(folder.path(), {runArguments(GetParam(), path)});
  const bool sheet = std::string(GetParam().name) == "AssetSheet";
  EXPECT_EQ(run.status, sheet ? 0 : 124);
  EXPECT_EQ(run.err, sheet ? "" : stopped);
  EXPECT_EQ(entriesOf(folder.path()), std::vector<std::string>{"out.file"});
  EXPECT_GT(fs::file_size(folder / "out.file"), 1024u);
}

INSTANTIATE_TEST_SUITE_P(Outputs, FullDisk, ::testing::ValuesIn(outputs),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FailedOutput, ASnapshotWhoseRefreshNeverCameFailsTheRun) {
  TemporaryFolder folder;
  const std::string path = (folder / "never.png").string();
  const auto run = testing::spawnHeadless(
      folder.path(), {{"--data", VELMORA_DATA_DIR, "--max-refreshes", "400", "--snap", "500=" + path}});
  EXPECT_EQ(run.status, outputStatus);
  EXPECT_EQ(run.err, stopped + "velmora-headless: " + path +
                         ": refresh 500 never came; the run ended at refresh 399\n");
  EXPECT_FALSE(fs::exists(path));
}

}  // namespace
}  // namespace velmora
