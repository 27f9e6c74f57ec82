// The band's tiles in "intro.tdx", and the tool's refusals of a wrong source.
#include "intro_tiles.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "support/png_writer.h"
#include "support/temporary_folder.h"
#include "support/tool_run.h"

namespace velmora::introc {
namespace {

// Checks how a 32 x 48 band of indexed pixels becomes tile bytes, first by calling
// introTilesFromBand and then by running the tool as a program on PNGs in a scratch folder. The
// first test fixes the layout byte by byte; the tool test for a good band then takes the
// function's result as the expected file. Pixels from pattern run from 1 to 251, never 0, so they
// cannot be mistaken for the zeros that follow the tiles. The refusal tests check the exit status,
// the message and what remains in the folder.
assetc::IndexedImage pattern(int width, int height) {
  assetc::IndexedImage image{width, height, {}};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      image.pixels.push_back(static_cast<std::uint8_t>((y * width + x) % 251 + 1));
  return image;
}

TEST(IntroTiles, SixBandTilesTwoToARowThenZeros) {
  const assetc::IndexedImage band = pattern(bandWidth, bandHeight);
  const std::vector<std::uint8_t> tiles = introTilesFromBand(band);
  ASSERT_EQ(tiles.size(), 58880u);
  // Left and top pixel of each tile in the band. With width 32 the six tiles start with the values
  // 1, 17, 11, 27, 21 and 37, so tiles in the wrong order cannot pass.
  const int origins[bandTiles][2] = {{0, 0}, {16, 0}, {0, 16}, {16, 16}, {0, 32}, {16, 32}};
  for (int tile = 0; tile < bandTiles; ++tile)
    for (int row = 0; row < 16; ++row)
      for (int column = 0; column < 16; ++column)
        ASSERT_EQ(tiles[tile * 256 + row * 16 + column],
                  band.at(origins[tile][0] + column, origins[tile][1] + row))
            << "tile " << tile << " row " << row << " column " << column;
  // The tiles take 6 * 256 = 1,536 bytes; the other 57,344 must be zero.
  for (std::size_t i = bandTiles * 256; i < tiles.size(); ++i) ASSERT_EQ(tiles[i], 0) << "byte " << i;
}

class IntroTool : public ::testing::Test {
 protected:
  testing::ToolRun run(const std::string& source) {
    return testing::runTool(
        {VELMORA_INTROC_PATH, (folder / source).string(), (folder / "intro.tdx").string()});
  }

  testing::TemporaryFolder scratch{"introc_test"};
  // Bound to scratch's path, so it must stay declared after scratch: members are initialised in
  // order of declaration.
  const std::filesystem::path& folder = scratch.path();
};

TEST_F(IntroTool, WritesTheTilesOfAGoodBand) {
  const assetc::IndexedImage band = pattern(bandWidth, bandHeight);
  testing::writeIndexedPng(folder / "band.png", band);
  const testing::ToolRun result = run("band.png");
  ASSERT_EQ(result.status, 0) << result.err;
  std::ifstream written(folder / "intro.tdx", std::ios::binary);
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(written)),
                                        std::istreambuf_iterator<char>());
  // The layout itself is proved by the test above; this one shows that the tool writes the same
  // bytes, with nothing before or after them.
  EXPECT_EQ(bytes, introTilesFromBand(band));
}

// A source image to write and the words expected after its path in the message.
struct Refusal {
  const char* name;
  int width, height;
  bool indexed;
  const char* fault;
};

// IntroTool already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class IntroToolRefusal : public IntroTool, public ::testing::WithParamInterface<Refusal> {};

TEST_P(IntroToolRefusal, NamesTheFileAndTheFaultAndWritesNothing) {
  const Refusal& refusal = GetParam();
  const assetc::IndexedImage band = pattern(refusal.width, refusal.height);
  if (refusal.indexed)
    testing::writeIndexedPng(folder / "band.png", band);
  else
    testing::writeRgbPng(folder / "band.png", band);
  const testing::ToolRun result = run("band.png");
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find((folder / "band.png").string() + ": " + refusal.fault), std::string::npos)
      << result.err;
  // The first newline must be the last character. On an empty message both sides are npos, so it
  // is the expectation above that demands some text.
  EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << "one line: " << result.err;
  EXPECT_FALSE(std::filesystem::exists(folder / "intro.tdx"));
}

// Each source has a single fault: one wrong dimension, or the right size with the wrong colour
// type.
INSTANTIATE_TEST_SUITE_P(
    Sources, IntroToolRefusal,
    ::testing::Values(Refusal{"TooShort", 32, 32, true, "is 32 x 32; it must be 32 x 48"},
                      Refusal{"TooWide", 48, 48, true, "is 48 x 48; it must be 32 x 48"},
                      Refusal{"NotIndexed", 32, 48, false, "is not an indexed-colour PNG"}),
    [](const auto& info) { return std::string(info.param.name); });

// Every input that is not a regular file and every output that cannot be
// written: one line naming it, status 1, nothing left behind.
class IntroToolFiles : public testing::ToolFolder {
 protected:
  // A good band is in place before each test, so in the output tests only the output can be at
  // fault.
  void SetUp() override {
    ToolFolder::SetUp();
    testing::writeIndexedPng(folder / "band.png", pattern(bandWidth, bandHeight));
  }
  // Takes complete paths, which callers build with path(), where IntroTool::run joins a bare name
  // to its folder.
  static testing::ToolRun introc(const std::string& band, const std::string& output, long fileSizeLimit = 0,
                                 bool unprivileged = false) {
    return testing::runTool({VELMORA_INTROC_PATH, band, output}, fileSizeLimit, unprivileged);
  }
};

TEST_F(IntroToolFiles, ABandThatIsNotARegularFileIsRefusedByName) {
  for (const testing::NotAFile& input : testing::notRegularFiles) {
    if (!canRun(input.name)) continue;
    SCOPED_TRACE(input.name);
    const testing::ToolRun run = introc(path(input.name), path("intro.tdx"));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, path(input.name) + ": " + input.fault + "\n");
    EXPECT_EQ(leftovers({"band.png"}), std::vector<std::string>{});
  }
  // Comes after the loop, so a case passed over by canRun does not keep the later ones from
  // running.
  skipIfLeftOut();
}

TEST_F(IntroToolFiles, AnOutputThatCannotBeWrittenIsRefusedAndLeavesNothing) {
  for (const testing::UnwritableOutput& output : testing::unwritableOutputs) {
    if (!canRun(output.name, output.unprivileged)) continue;
    SCOPED_TRACE(output.name);
    const testing::ToolRun run = introc(path("band.png"), path(output.name), 0, output.unprivileged);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, path(output.name) + ": " + output.fault + "\n");
    EXPECT_EQ(leftovers({"band.png"}), std::vector<std::string>{});
  }
  skipIfLeftOut();
}

TEST_F(IntroToolFiles, AFullDiskKeepsTheOlderFile) {
  // The temporary stream closes at the end of this statement, so the old content is on disk before
  // the tool starts.
  std::ofstream(folder / "intro.tdx", std::ios::binary) << "older";
  // Writes past 1,000 bytes fail as on a full disk; the tiles are 58,880 bytes.
  const testing::ToolRun run = introc(path("band.png"), path("intro.tdx"), 1000);
  EXPECT_EQ(run.status, 1);
  // The system's text for EFBIG, the error for passing a file size limit; a disk that is really
  // full gives another text.
  EXPECT_EQ(run.err, path("intro.tdx") + ": cannot be written: File too large\n");
  std::ifstream kept(folder / "intro.tdx", std::ios::binary);
  // The old content survives only if the tool does not truncate or overwrite intro.tdx before its
  // write has succeeded.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), std::istreambuf_iterator<char>()), "older");
  EXPECT_EQ(leftovers({"band.png", "intro.tdx"}), std::vector<std::string>{});
}

}  // namespace
}  // namespace velmora::introc
