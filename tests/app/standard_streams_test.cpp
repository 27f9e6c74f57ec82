// A runner started with a standard stream closed (`>&-`) or with a reader that
// has gone (`| head -1`): the console lines never land in an output file that
// took the stream's descriptor, and the run writes its trace, GIF and
// snapshot instead of dying of SIGPIPE.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/run_program.h"
#include "support/spawned_runner.h"

namespace velmora {
namespace {

using testing::readWholeFile;
using testing::Stream;
using testing::TemporaryFolder;

struct Streams {
  const char* name;
  Stream in, out, err;
};

void PrintTo(const Streams& streams, std::ostream* out) { *out << streams.name; }

const Streams cases[] = {
    {"OutputClosed", Stream::file, Stream::closed, Stream::file},
    {"ErrorClosed", Stream::file, Stream::file, Stream::closed},
    {"AllClosed", Stream::closed, Stream::closed, Stream::closed},
    {"OutputReaderGone", Stream::file, Stream::brokenPipe, Stream::file},
    {"ErrorReaderGone", Stream::file, Stream::file, Stream::brokenPipe},
    {"BothReadersGone", Stream::closed, Stream::brokenPipe, Stream::brokenPipe},
};

class StandardStreams : public ::testing::TestWithParam<Streams> {};

TEST_P(StandardStreams, LeaveTheOutputsWholeAndTheirOwn) {
  const Streams& streams = GetParam();
  TemporaryFolder folder;
  testing::writeSmallWorld(folder);
  // The run prints its start-up lines and, being stopped, a line on standard error.
  folder.write("keys", "1 down Space\n");
  testing::Spawn spawn{{"--keys", "keys", "--max-refreshes", "300", "--trace", "trace.csv", "--gif",
                        "run.gif", "--snap-last", "last.png"}};
  spawn.in = streams.in;
  spawn.out = streams.out;
  spawn.err = streams.err;
  const auto run = testing::spawnHeadless(folder.path(), spawn);
  EXPECT_EQ(run.status, 124);  // the refresh limit, not a signal
  if (streams.out == Stream::file) {
    EXPECT_EQ(run.out.rfind("About to Init VSCREEN!\n", 0), 0u);
  }
  if (streams.err == Stream::file) {
    EXPECT_EQ(run.err, "headless: stopped after 300 refreshes\n");
  }

  const std::string trace = readWholeFile(folder / "trace.csv");
  EXPECT_EQ(trace.rfind("refresh,time_us,waited,mode,video_crc32,dac_crc32,keys\n0,0,0,text,", 0), 0u);
  EXPECT_EQ(trace.find("\n299,"), trace.rfind('\n', trace.size() - 2)) << "the last row is refresh 299";
  const std::string gif = readWholeFile(folder / "run.gif");
  ASSERT_GT(gif.size(), 6u);
  EXPECT_EQ(gif.substr(0, 6), "GIF89a");
  EXPECT_EQ(gif.back(), ';');  // the trailer: the recording was closed
  const std::string png = readWholeFile(folder / "last.png");
  ASSERT_GT(png.size(), 8u);
  EXPECT_EQ(png.substr(1, 3), "PNG");
  for (const std::string* output : {&trace, &gif, &png}) {
    EXPECT_EQ(output->find("Installed kb"), std::string::npos);
    EXPECT_EQ(output->find("headless: stopped"), std::string::npos);
  }
}

INSTANTIATE_TEST_SUITE_P(Runner, StandardStreams, ::testing::ValuesIn(cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velmora
