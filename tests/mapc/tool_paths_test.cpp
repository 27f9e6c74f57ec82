// velmora-mapc and velmora-maprender as they are run: every input that is not
// a regular file, every output that cannot be written and every region past
// the grid ends in one line naming the file and the fault, status 1, no hang
// and no partial file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <vector>

#include "map_fixture.h"
#include "support/scratch_nodes.h"

namespace velmora::mapc::testing {
namespace {

// Runs the two built tools as child processes against a folder of prepared obstacles and checks
// exit status, the exact error text and which files remain. The fixture fills the folder and
// compiles the village once, so that out/maps.001 exists as input for the renderer and as the file
// later runs must not damage. Each test then goes through a table of command lines with run() and
// finally lists the output folders with entries(). Cases the machine cannot set up are left out,
// and the test reports itself skipped only after the others have been checked.
struct ToolRun {
  int status;
  std::string err;
};

class ToolPaths : public ::testing::Test {
 protected:
  void SetUp() override {
    folder.write(TilesetFixture{});
    folder.write(villageMap());
    folder.writeText("items.csv", fixtureItemsCsv);
    std::filesystem::create_directory(folder.path() / "out");
    std::filesystem::create_directory(folder.path() / "dir");
    // With no writer at the other end, a plain blocking open of this FIFO for reading would wait
    // forever, which is what the timeout in run() exposes.
    ASSERT_EQ(mkfifo((folder.path() / "fifo").c_str(), 0600), 0);
    noDevice = ::velmora::testing::makeDeviceNode(folder.path() / "device");
    std::filesystem::create_symlink("nowhere", folder.path() / "dangling");
    // Tests count on out holding exactly maps.001 from here on.
    ASSERT_EQ(run("'" VELMORA_MAPC "' --items items.csv village.tmx out").status, 0);
  }

  // In the folder, under a timeout: a FIFO that blocked a reader shows as 124.
  // shell runs first, in the same shell (limits, traps); unprivileged runs
  // the shell as a user whom read-only folders stop.
  ToolRun run(const std::string& arguments, const std::string& shell = "", bool unprivileged = false) const {
    // The shell text is pasted straight before the command, so it must be empty or end in a
    // separator such as ';'. The cd lets arguments and expected messages use names relative to the
    // folder.
    const std::string command =
        "cd '" + folder.path().string() + "' && (" + shell + " timeout 10 " + arguments + ")";
    // Stays -1 if fork fails, which does not decode as a normal exit, so run() then reports -1.
    int status = -1;
    const pid_t child = ::fork();
    if (child == 0) {
      // Opened before the switch: the user may not write in the folder.
      const int out = ::open((folder.path() / "out.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      const int err = ::open((folder.path() / "err.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      // A failed setup ends in 126 and a failed exec in 127, so neither can pass for the 0 or 1
      // the tests expect. _exit leaves the test process's copied buffers and exit handlers alone.
      if (out < 0 || err < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0) ::_exit(126);
      if (unprivileged && !::velmora::testing::becomeUnprivileged()) ::_exit(126);
      ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    // Waiting first makes sure the error text is complete before it is read.
    if (child > 0) ::waitpid(child, &status, 0);
    std::ifstream in(folder.path() / "err.txt");
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1,
            {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()}};
  }

  // Lists names of every kind, directories and hidden files included, so a leftover temporary file
  // shows up as well. The set makes the comparison independent of directory order.
  std::set<std::string> entries(const std::string& sub) const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path() / sub))
      names.insert(entry.path().filename().string());
    return names;
  }

  SourceFolder folder;
  std::string noDevice;  // why the device case cannot run here, or ""
};

struct NotAFile {
  const char* name;
  const char* fault;
};
const NotAFile notFiles[] = {
    {"dir", "is a directory"},
    {"fifo", "is a FIFO, not a regular file"},
    {"device", "is a character device, not a regular file"},
    {"dangling", "is a dangling link"},
};

// Puts each kind of node in every place where a tool reads a file. The via- sources are rewritten
// on each round to point at the next node.
TEST_F(ToolPaths, RefusesEveryInputThatIsNotARegularFile) {
  for (const NotAFile& bad : notFiles) {
    const std::string name = bad.name;
    if (name == "device" && !noDevice.empty()) continue;
    struct Case {
      std::string what;
      std::string arguments;
      std::string line;
    };
    MapFixture namesTileset = villageMap();
    namesTileset.file = "via-tileset.tmx";
    namesTileset.tileset = name;
    folder.write(namesTileset);
    TilesetFixture namesImage;
    namesImage.file = "via-image.tsx";
    namesImage.image = name;
    // The image name already belongs to the node under test. Writing a sheet there could block on
    // the FIFO or create the target of the dangling link.
    namesImage.sheet = TilesetFixture::Sheet::missing;
    folder.write(namesImage);
    MapFixture usesImage = villageMap();
    usesImage.file = "via-image.tmx";
    usesImage.tileset = "via-image.tsx";
    folder.write(usesImage);
    // A node named on the command line is reported under its own name, one reached through a
    // source under the file that refers to it: "fifo: is a FIFO, ..." against "via-tileset.tmx:
    // tileset 'fifo' is a FIFO, ...".
    const Case cases[] = {
        {"a map", "'" VELMORA_MAPC "' --items items.csv " + name + " out", name + ": " + bad.fault},
        {"a map of the world", "'" VELMORA_MAPC "' --check-world --items items.csv village.tmx " + name,
         name + ": " + bad.fault},
        {"a tileset", "'" VELMORA_MAPC "' --items items.csv via-tileset.tmx out",
         "via-tileset.tmx: tileset '" + name + "' " + bad.fault},
        {"a tileset image", "'" VELMORA_MAPC "' --items items.csv via-image.tmx out",
         "via-image.tsx: image '" + name + "' " + bad.fault},
        {"an item table", "'" VELMORA_MAPC "' --items " + name + " village.tmx out", name + ": " + bad.fault},
        {"a compiled map", "'" VELMORA_MAPRENDER "' " + name + " out/picture.png", name + ": " + bad.fault},
    };
    for (const Case& c : cases) {
      const ToolRun result = run(c.arguments);
      EXPECT_EQ(result.status, 1) << c.what << " that " << bad.fault;
      EXPECT_EQ(result.err, c.line + "\n") << c.what << " that " << bad.fault;
    }
  }
  EXPECT_EQ(entries("out"), std::set<std::string>{"maps.001"});
  // GTEST_SKIP returns from the test, so it has to come after the checks that could run.
  if (!noDevice.empty()) GTEST_SKIP() << noDevice;
}

// Every file either appears whole or is left as it was: a full disk (a file
// size limit stands in for it), a folder that cannot take files (read-only,
// to a tool that does not run as root), a path that is a directory.
TEST_F(ToolPaths, LeavesNoPartialFileWhenAnOutputCannotBeWritten) {
  std::ifstream compiled(folder.path() / "out" / "maps.001", std::ios::binary);
  const std::string before{std::istreambuf_iterator<char>(compiled), std::istreambuf_iterator<char>()};
  // Makes sure the baseline is a whole map file before later content is compared with it.
  ASSERT_EQ(before.size(), mapFileBytes);
  std::filesystem::create_directory(folder.path() / "out" / "picture.png");
  std::filesystem::create_directory(folder.path() / "blocked");
  std::filesystem::create_directory(folder.path() / "blocked" / "maps.001");
  std::filesystem::create_directory(folder.path() / "locked");
  // Readable and searchable but not writable. Root ignores these bits, so the cases marked
  // readOnly run as an unprivileged user.
  std::filesystem::permissions(folder.path() / "locked", std::filesystem::perms{0555});
  const std::string noUnprivileged = ::velmora::testing::readyForUnprivilegedChild(folder.path());
  struct Case {
    const char* what;
    std::string arguments;
    std::string shell;
    std::string line;
    bool readOnly = false;
  };
  // POSIX counts this limit in 512-byte blocks, so 64 allows 32768 bytes. Ignoring XFSZ, which
  // child processes inherit, turns the fatal signal into a failed write that the tool can report
  // as "File too large".
  const std::string fullDisk = "ulimit -f 64; trap '' XFSZ;";
  std::vector<Case> cases = {
      {"a map file on a full disk", "'" VELMORA_MAPC "' --items items.csv village.tmx out", fullDisk,
       "out/maps.001: cannot be written: File too large"},
      {"a map file where a directory is", "'" VELMORA_MAPC "' --items items.csv village.tmx blocked", "",
       "blocked/maps.001: is a directory"},
      {"a map file in a folder that takes no files",
       "'" VELMORA_MAPC "' --items items.csv village.tmx locked", "",
       "locked/maps.001: cannot be written: Permission denied", true},
      {"a picture on a full disk", "'" VELMORA_MAPRENDER "' out/maps.001 out/big.png", fullDisk,
       "out/big.png: cannot be written: File too large"},
      {"a picture where a directory is", "'" VELMORA_MAPRENDER "' out/maps.001 out/picture.png", "",
       "out/picture.png: is a directory"},
      {"a picture in a folder that takes no files", "'" VELMORA_MAPRENDER "' out/maps.001 locked/picture.png",
       "", "locked/picture.png: cannot be written: Permission denied", true},
  };
  for (const Case& c : cases) {
    if (c.readOnly && !noUnprivileged.empty()) continue;
    const ToolRun result = run(c.arguments, c.shell, c.readOnly);
    EXPECT_EQ(result.status, 1) << c.what;
    EXPECT_EQ(result.err, c.line + "\n") << c.what;
  }
  // picture.png is the directory made above; big.png must not appear even in part.
  EXPECT_EQ(entries("out"), (std::set<std::string>{"maps.001", "picture.png"}));
  EXPECT_EQ(entries("blocked"), std::set<std::string>{"maps.001"});
  // Opened anew by path, because the earlier stream would still show the old content if the file
  // had been replaced under its name.
  std::ifstream after(folder.path() / "out" / "maps.001", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(after), std::istreambuf_iterator<char>()), before)
      << "the map file compiled before is untouched";
  EXPECT_TRUE(std::filesystem::is_empty(folder.path() / "locked"));
  if (!noUnprivileged.empty()) GTEST_SKIP() << noUnprivileged;
}

TEST_F(ToolPaths, RefusesARegionPastTheGrid) {
  struct Case {
    std::string region;
    std::string line;
  };
  // The first two regions end one cell too far: 230 + 11 = 241 and 190 + 11 = 201. In the fifth, 5
  // + 2147483647 exceeds a 32-bit int, so a wrapped sum must not make it look inside. 99999999999
  // does not fit such an int at all and is refused as malformed, like a missing number or a
  // trailing comma.
  const Case cases[] = {
      {"230,0,11,5", "--region 230,0,11,5: the region does not lie inside the 240 x 200 grid"},
      {"0,190,1,11", "--region 0,190,1,11: the region does not lie inside the 240 x 200 grid"},
      {"-1,0,5,5", "--region -1,0,5,5: the region does not lie inside the 240 x 200 grid"},
      {"0,0,0,5", "--region 0,0,0,5: the region does not lie inside the 240 x 200 grid"},
      {"5,5,2147483647,1", "--region 5,5,2147483647,1: the region does not lie inside the 240 x 200 grid"},
      {"0,0,99999999999,1", "--region 0,0,99999999999,1: give X,Y,W,H as four whole numbers of cells"},
      {"0,0,5", "--region 0,0,5: give X,Y,W,H as four whole numbers of cells"},
      {"0,0,5,5,", "--region 0,0,5,5,: give X,Y,W,H as four whole numbers of cells"},
  };
  for (const Case& c : cases) {
    const ToolRun result =
        run("'" VELMORA_MAPRENDER "' --region " + c.region + " out/maps.001 out/region.png");
    EXPECT_EQ(result.status, 1) << c.region;
    EXPECT_EQ(result.err, c.line + "\n") << c.region;
  }
  // 220 + 20 = 240 and 180 + 20 = 200 meet both limits exactly, so the end of a region is
  // exclusive.
  EXPECT_EQ(run("'" VELMORA_MAPRENDER "' --region 220,180,20,20 out/maps.001 out/region.png").status, 0)
      << "the last cells of the grid";
  EXPECT_EQ(entries("out"), (std::set<std::string>{"maps.001", "region.png"}));
}

}  // namespace
}  // namespace velmora::mapc::testing
