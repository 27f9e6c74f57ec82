// velmora-items as the build runs it: every bad input and every output that
// cannot be written ends in one line naming the file and the fault, status 1,
// and no file left behind (an older output stays as it was).
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "support/tool_run.h"

namespace velmora::testing {
namespace {

const std::string goodTable =
    "number,name,text,kind,user,hpEffect,tpEffect,goldEffect,agility,power,damage,defend,pickUp,price,"
    "shopNumber\n"
    "1,Healing Herb,Bitter leaf.,usable,0,150,0,0,0,0,0,0,1,12,0\n"
    "150,- Nothing -,,0,0,0,0,0,0,0,0,0,0,0,0\n";

class ItemsTool : public ToolFolder {
 protected:
  void SetUp() override {
    ToolFolder::SetUp();
    write("items.csv", goodTable);
    // A fatal failure in SetUp keeps the test body from running, so no test works on a missing
    // items.dat.
    ASSERT_EQ(items({"compile", path("items.csv"), path("items.dat")}).status, 0);
  }
  void write(const std::string& name, const std::string& bytes) {
    // Binary mode keeps the bytes exactly as given. The temporary stream closes at the end of the
    // statement, so the whole file is on disk before the tool opens it.
    std::ofstream(folder / name, std::ios::binary) << bytes;
  }
  std::string read(const std::string& name) {
    // A file that is missing or cannot be opened reads as an empty string, without a failure of
    // its own.
    std::ifstream in(folder / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // A fileSizeLimit of 0 sets no limit: SetUp writes an 82,500-byte table with it.
  static ToolRun items(std::vector<std::string> args, long fileSizeLimit = 0, bool unprivileged = false) {
    args.insert(args.begin(), VELMORA_ITEMS_PATH);
    return runTool(args, fileSizeLimit, unprivileged);
  }
  // Run from inside the folder, as the build runs it from the repository
  // root with paths relative to it.
  ToolRun itemsInFolder(std::vector<std::string> args) const {
    args.insert(args.begin(), VELMORA_ITEMS_PATH);
    const std::string where = folder.string();
    // The change of folder and the execv must happen in a child, since both act on the whole
    // process and would otherwise move or replace the test itself.
    return runInChild(0, [&] {
      // 126 here and 127 below differ from the tool's own 0, 1 and 2, so a run that never started
      // cannot pass for a refusal.
      if (::chdir(where.c_str()) != 0) return 126;
      std::vector<char*> argv;
      // execv takes pointers to non-const char but does not write through them. They point into
      // args, which must stay unchanged until the call.
      for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
      argv.push_back(nullptr);
      ::execv(argv[0], argv.data());
      // Reached only when execv fails, because a successful call does not return.
      return 127;
    });
  }
  // One line, status 1.
  static void expectRefusal(const ToolRun& run, const std::string& line) {
    EXPECT_EQ(run.status, 1) << run.err;
    // The whole error text is compared, so a second line or a missing newline fails as well.
    EXPECT_EQ(run.err, line + "\n");
  }
};

TEST_F(ItemsTool, AnInputThatIsNotARegularFileIsRefusedByName) {
  for (const char* command : {"compile", "decompile"})
    for (const NotAFile& input : notRegularFiles) {
      if (!canRun(input.name)) continue;
      SCOPED_TRACE(std::string(command) + " " + input.name);
      expectRefusal(items({command, path(input.name), path("out")}), path(input.name) + ": " + input.fault);
      // The names passed are the files meant to be there; an empty list means the refused run
      // added nothing, not even a half-written output.
      EXPECT_EQ(leftovers({"items.csv", "items.dat"}), std::vector<std::string>{});
    }
  skipIfLeftOut();
}

TEST_F(ItemsTool, AnOutputThatCannotBeWrittenIsRefusedAndLeavesNothing) {
  // std::pair deduces const char* for both members, which gives the two pairs the one type that a
  // braced list in a range-for needs.
  for (const auto& [command, input] :
       {std::pair{"compile", "items.csv"}, std::pair{"decompile", "items.dat"}})
    for (const UnwritableOutput& output : unwritableOutputs) {
      if (!canRun(output.name, output.unprivileged)) continue;
      SCOPED_TRACE(std::string(command) + " to " + output.name);
      // The case's unprivileged flag goes to canRun and to the run alike, so a case is judged and
      // run under the same conditions.
      expectRefusal(items({command, path(input), path(output.name)}, 0, output.unprivileged),
                    path(output.name) + ": " + output.fault);
      EXPECT_EQ(leftovers({"items.csv", "items.dat"}), std::vector<std::string>{});
    }
  skipIfLeftOut();
}

// Both outputs get the mode the user's umask gives new files.
TEST_F(ItemsTool, TheOutputsHaveTheModeTheUmaskGives) {
  for (const auto& [umask, mode] :
       {std::pair<mode_t, mode_t>{022, 0644}, std::pair<mode_t, mode_t>{077, 0600}}) {
    // The child inherits this process's umask. It is put back before the ASSERTs, because a
    // failing ASSERT leaves the test at once and would let the changed mask leak into later tests.
    const mode_t before = ::umask(umask);
    const ToolRun compiled = items({"compile", path("items.csv"), path("moded.dat")});
    const ToolRun decompiled = items({"decompile", path("items.dat"), path("moded.csv")});
    ::umask(before);
    ASSERT_EQ(compiled.status, 0) << compiled.err;
    ASSERT_EQ(decompiled.status, 0) << decompiled.err;
    for (const char* output : {"moded.dat", "moded.csv"}) {
      struct stat status;
      ASSERT_EQ(::stat(path(output).c_str(), &status), 0);
      // The mask 07777 drops the file type bits. New files start from 0666, so umask 022 gives
      // 0644 and 077 gives 0600. In the second round both outputs already exist with mode 0644, so
      // a file rewritten in place would keep that mode and fail here.
      EXPECT_EQ(status.st_mode & 07777, mode) << output << " under umask 0" << std::oct << umask;
    }
  }
}

TEST_F(ItemsTool, AFullDiskFailsTheRunAndKeepsTheOlderOutput) {
  const std::string table = read("items.dat"), csv = read("items.csv");
  // The extra item makes this table differ from items.dat, so a replaced output would show in the
  // comparison below.
  write("items2.csv", goodTable + "2,Moon Water,,usable,0,0,15,0,0,0,0,0,1,40,0\n");
  // Writes past 1,000 bytes fail, as on a full disk: items.dat is 82,500 bytes, the CSV more than 1,000.
  expectRefusal(items({"compile", path("items2.csv"), path("items.dat")}, 1000),
                path("items.dat") + ": cannot be written: File too large");
  EXPECT_EQ(read("items.dat"), table);
  // The input is the items.dat that the failed compile had to leave intact, and the output is the
  // CSV it came from.
  expectRefusal(items({"decompile", path("items.dat"), path("items.csv")}, 100),
                path("items.csv") + ": cannot be written: File too large");
  EXPECT_EQ(read("items.csv"), csv);
  EXPECT_EQ(leftovers({"items.csv", "items.dat", "items2.csv"}), std::vector<std::string>{});
}

TEST_F(ItemsTool, ARefusedTableWritesNothing) {
  write("wide.csv", goodTable + "10,Ashwood Staff,,weapon,2,0,0,0,1,6,7,0,1,210,0\n");
  expectRefusal(
      items({"compile", path("wide.csv"), path("wide.dat")}),
      path("wide.csv") +
          ": line 4, column 2 (name): \"Ashwood Staff\" is 6 pixels too wide for the shop's name window");
  write("bom.csv", "\xEF\xBB\xBF" + goodTable);
  expectRefusal(items({"compile", path("bom.csv"), path("bom.dat")}),
                path("bom.csv") + ": line 1: a UTF-8 byte-order mark starts the file; save it without one");
  EXPECT_EQ(leftovers({"items.csv", "items.dat", "wide.csv", "bom.csv"}), std::vector<std::string>{});
}

// A message names every file as it was given, never made absolute.
TEST_F(ItemsTool, ARelativePathIsNamedAsGiven) {
  std::filesystem::create_directory(folder / "data");
  write("data/wide.csv", goodTable + "10,Ashwood Staff,,weapon,2,0,0,0,1,6,7,0,1,210,0\n");
  write("data/items.csv", goodTable + "102,Item Counter,,0,0,0,0,0,0,0,0,0,0,0,1\n");
  write("data/shops.csv", "shop,item\n1,Tonic\n");
  write("data/herb.csv", "shop,item\n1,Healing Herb\n");
  const struct {
    std::vector<std::string> args;
    std::string line;
  } cases[] = {
      {{"compile", "data/wide.csv", "wide.dat"},
       "data/wide.csv: line 4, column 2 (name): \"Ashwood Staff\" is 6 pixels too wide for the shop's name "
       "window"},
      {{"compile", "./data/../data/none.csv", "none.dat"}, "./data/../data/none.csv: no such file"},
      {{"compile", "data/items.csv", "no/such/folder/items.dat"},
       "no/such/folder/items.dat: cannot be written: No such file or directory"},
      {{"decompile", "data/items.csv", "folder"}, "folder: is a directory"},
      {{"stock", "data/items.csv", "data/shops.csv", "stock.cpp"},
       "data/shops.csv: line 2, column 2 (item): item 'Tonic' is not a name in data/items.csv"},
      {{"stock", "data/wide.csv", "fifo", "stock.cpp"}, "fifo: is a FIFO, not a regular file"},
      {{"stock", "data/items.csv", "data/herb.csv", "folder"}, "folder: is a directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    expectRefusal(itemsInFolder(c.args), c.line);
  }
  EXPECT_EQ(leftovers({"items.csv", "items.dat", "data"}), std::vector<std::string>{});
}

// The stock is written as the game's source only when the table and the
// stock both pass; a refused stock leaves the older source as it was.
TEST_F(ItemsTool, TheStockBecomesTheGamesSourceOrNothing) {
  write("counter.csv", goodTable + "102,Item Counter,,0,0,0,0,0,0,0,0,0,0,0,1\n");
  // Both rows mean item 1, once by name and once by number.
  write("shops.csv", "shop,item\n1,Healing Herb\n1,1\n");
  const ToolRun run = items({"stock", path("counter.csv"), path("shops.csv"), path("stock.cpp")});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  const std::string source = read("stock.cpp");
  // The count comes first, then the items: two entries, both item 1.
  EXPECT_NE(source.find("shop1[] = {2, 1, 1};"), std::string::npos) << source;
  write("bad.csv", "shop,item\n1,Healing Herb\n1,Item Counter\n");
  expectRefusal(items({"stock", path("counter.csv"), path("bad.csv"), path("stock.cpp")}),
                path("bad.csv") +
                    ": line 3, column 2 (item): 'Item Counter' (item 102) is the counter of shop 1, "
                    "which the party cannot carry");
  EXPECT_EQ(read("stock.cpp"), source);
  // Leaving out the output path is a wrong command line, which ends in status 2 and not in the 1
  // of a refused input.
  EXPECT_EQ(items({"stock", path("counter.csv"), path("shops.csv")}).status, 2);
  EXPECT_EQ(leftovers({"items.csv", "items.dat", "counter.csv", "shops.csv", "bad.csv", "stock.cpp"}),
            std::vector<std::string>{});
}

TEST_F(ItemsTool, DecompilingAndCompilingAgainGivesTheSameFile) {
  ASSERT_EQ(items({"decompile", path("items.dat"), path("again.csv")}).status, 0);
  const ToolRun run = items({"compile", path("again.csv"), path("again.dat")});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(read("again.dat"), read("items.dat"));
  // read gives an empty string for a missing file, so two missing files would compare equal above;
  // the size rules that out.
  EXPECT_EQ(read("items.dat").size(), 82500u);
}

}  // namespace
}  // namespace velmora::testing
