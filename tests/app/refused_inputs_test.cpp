// Where a file is expected and something else stands: a folder, a FIFO, a
// device, a link to nothing. A key script that is not a regular file is
// refused with its path and the fault; a data file that is not one is a file
// the game cannot open, with the game's own message. Nothing waits for a
// FIFO's writer and nothing is read from a device.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "support/map_file.h"
#include "support/run_program.h"
#include "support/scratch_nodes.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using testing::runHeadless;
using testing::TemporaryFolder;

const std::string startupLines =
    "About to Init VSCREEN!\nAllocated 1 Virtual Screen\nReset that Virtual Screen\n"
    "Allocated 2 Virtual Screen\nReset that Virtual Screen\nAllocated Intro Screen\n"
    "Reset that Intro Screen\nInstalled kb\n";

enum class Kind { folder, fifo, device, danglingLink };

struct KindCase {
  const char* name;
  Kind kind;
  const char* fault;  // as the runner words it
};

const KindCase kinds[] = {
    {"Folder", Kind::folder, "is a directory"},
    {"Fifo", Kind::fifo, "is a FIFO, not a regular file"},
    {"Device", Kind::device, "is a character device, not a regular file"},
    {"DanglingLink", Kind::danglingLink, "is a dangling link"},
};

void PrintTo(const KindCase& kind, std::ostream* out) { *out << kind.name; }

// Puts something that is not a regular file at path (replacing what was there);
// the test is skipped where the device cannot be made.
void makeNotAFile(const fs::path& path, Kind kind) {
  fs::remove(path);
  switch (kind) {
    case Kind::folder:
      fs::create_directory(path);
      break;
    case Kind::fifo:
      ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
      break;
    case Kind::device:
      if (const std::string why = testing::makeDeviceNode(path); !why.empty()) GTEST_SKIP() << why;
      break;
    case Kind::danglingLink:
      fs::create_symlink(path.parent_path() / "gone", path);
      break;
  }
}

class KeyScriptPath : public ::testing::TestWithParam<KindCase> {};

TEST_P(KeyScriptPath, IsRefusedBeforeTheGameStarts) {
  TemporaryFolder folder;
  testing::writeSmallWorld(folder);
  makeNotAFile(folder / "keys", GetParam().kind);
  if (IsSkipped()) return;
  const auto run = runHeadless(folder.path(), {"--keys", "keys", "--max-refreshes", "100"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, std::string("velmora-headless: keys: ") + GetParam().fault + "\n");
  EXPECT_EQ(run.out, "");
}

INSTANTIATE_TEST_SUITE_P(Kinds, KeyScriptPath, ::testing::ValuesIn(kinds),
                         [](const auto& info) { return std::string(info.param.name); });

struct DataCase {
  const char* name;
  const char* file;
  const char* keys;     // far enough into the game to need the file
  const char* message;  // the game's own
};

const DataCase dataFiles[] = {
    {"ItemTable", "items.dat", "", "Couldn't open file!\n\n"},
    {"IntroTiles", "intro.tdx", "1 down Space\n", "Files are missing!!\n"},
    {"FirstMap", "maps.001", "1 down Space\n1 down Enter\n", "Couldn't open file!\n\n"},
    // The first map's exit under the hero's feet names it.
    {"MapAnExitNames", "maps.002", "1 down Space\n1 down Enter\n", "Couldn't open file!\n\n"},
};

void PrintTo(const DataCase& data, std::ostream* out) { *out << data.name; }

class DataFilePath : public ::testing::TestWithParam<std::tuple<DataCase, KindCase>> {};

TEST_P(DataFilePath, IsAFileTheGameCannotOpen) {
  const auto& [data, kind] = GetParam();
  TemporaryFolder folder;
  testing::writeSmallWorld(folder);
  testing::MapFile first;
  first.setExit(23, 15, 1);
  first.setExitTable(1, "maps.002", 20, 10);
  first.write(folder / "maps.001");
  testing::MapFile().write(folder / "maps.002");
  makeNotAFile(folder / data.file, kind.kind);
  if (IsSkipped()) return;
  folder.write("keys", data.keys);
  const auto run = runHeadless(folder.path(), {"--keys", "keys", "--max-refreshes", "5000"});
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_EQ(run.out, startupLines + data.message);
  EXPECT_EQ(run.err, "");
}

INSTANTIATE_TEST_SUITE_P(Kinds, DataFilePath,
                         ::testing::Combine(::testing::ValuesIn(dataFiles), ::testing::ValuesIn(kinds)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + std::get<1>(info.param).name;
                         });

}  // namespace
}  // namespace velmora
