// Screenshots and GIFs are named for the moment they were taken, and a name
// already taken in the folder is never reused.
#include "pictures/capture_names.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/temporary_folder.h"

namespace velmora {
namespace {

std::tm at(int year, int month, int day, int hour, int minute, int second) {
  std::tm local{};
  local.tm_year = year - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  local.tm_hour = hour;
  local.tm_min = minute;
  local.tm_sec = second;
  return local;
}

TEST(CaptureNames, AStemIsTheLocalDateAndTimeWithAClashNumber) {
  const struct {
    std::tm local;
    int clash;
    const char* stem;
  } cases[] = {
      {at(2026, 12, 24, 15, 30, 12), 1, "velmora-2026-12-24-153012"},
      {at(2027, 1, 5, 3, 4, 5), 1, "velmora-2027-01-05-030405"},  // every field two digits
      {at(2026, 12, 24, 0, 0, 0), 2, "velmora-2026-12-24-000000-2"},
      {at(2026, 12, 31, 23, 59, 59), 11, "velmora-2026-12-31-235959-11"},
  };
  for (const auto& c : cases) EXPECT_EQ(captureStem(c.local, c.clash), c.stem);
}

TEST(CaptureNames, AFreeStemNeverReplacesAFileOfAnEarlierCapture) {
  const std::string base = "velmora-2026-12-24-153012";
  const struct {
    std::vector<std::string> existing;
    bool gif;  // the GIF's one ending, else the screenshot's two
    std::string expected;
  } cases[] = {
      {{}, false, base},
      {{base + ".png"}, false, base + "-2"},
      {{base + "-window.png"}, false, base + "-2"},  // either picture of the pair takes the stem
      {{base + ".png", base + "-2-window.png"}, false, base + "-3"},
      {{base + "-2.png"}, false, base},  // only the first free one counts
      {{base + ".gif"}, false, base},    // a GIF does not take a screenshot's name
      {{base + ".png", base + "-window.png"}, true, base},
      {{base + ".gif", base + "-2.gif"}, true, base + "-3"},
      {{"velmora-2026-12-24-153011.png"}, false, base},  // another second
  };
  for (const auto& c : cases) {
    testing::TemporaryFolder folder;
    for (const std::string& name : c.existing) folder.write(name, "taken");
    const std::string stem =
        c.gif ? freeCaptureStem(folder.path(), at(2026, 12, 24, 15, 30, 12), {".gif"})
              : freeCaptureStem(folder.path(), at(2026, 12, 24, 15, 30, 12), {".png", "-window.png"});
    EXPECT_EQ(stem, c.expected) << ::testing::PrintToString(c.existing);
  }
}

TEST(CaptureNames, ALinkTakesItsNameEvenWhenItLeadsNowhere) {
  testing::TemporaryFolder folder;
  const std::string base = "velmora-2026-12-24-153012";
  ASSERT_EQ(::symlink("/nowhere/at/all", (folder / (base + ".gif")).c_str()), 0);
  EXPECT_EQ(freeCaptureStem(folder.path(), at(2026, 12, 24, 15, 30, 12), {".gif"}), base + "-2");
}

}  // namespace
}  // namespace velmora
