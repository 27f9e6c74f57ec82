// Every fuzz input, seed or regression, run through its target: the seeds the
// build made from the data, the corpus kept in fuzz/corpus and the minimised
// findings in fuzz/regressions. Whatever the data, the run ends by a way the
// game defines, leaves the display in text mode and the keyboard to the
// system after a fatal exit, comes out the same when run again from a fresh
// game state, and leaves the process in the directory it was in.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "targets.h"

namespace velmora::fuzz {
namespace {

std::vector<std::filesystem::path> inputsOf(const char* target) {
  std::vector<std::filesystem::path> inputs;
  const std::filesystem::path folders[] = {std::filesystem::path(VELMORA_FUZZ_SEEDS) / target,
                                           std::filesystem::path(VELMORA_FUZZ_DIR) / "corpus" / target,
                                           std::filesystem::path(VELMORA_FUZZ_DIR) / "regressions" / target};
  for (const auto& folder : folders) {
    if (!std::filesystem::exists(folder)) continue;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
      if (entry.is_regular_file() && entry.path().filename().string()[0] != '.')
        inputs.push_back(entry.path());
  }
  std::sort(inputs.begin(), inputs.end());
  return inputs;
}

Bytes readInput(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// What the console shows after the start-up lines.
std::string afterStartUp(const std::string& console) {
  const std::string last = "Installed kb\n";
  const auto at = console.find(last);
  return at == std::string::npos ? console : console.substr(at + last.size());
}

class FuzzReplay : public ::testing::TestWithParam<Target> {
 protected:
  static void SetUpTestSuite() { verifyDataFiles(true); }
};

TEST_P(FuzzReplay, EveryInputEndsCleanlyAndTheSameWayTwice) {
  const Target& target = GetParam();
  const auto inputs = inputsOf(target.name);
  ASSERT_FALSE(inputs.empty()) << "no seeds for " << target.name;
  const auto directory = std::filesystem::current_path();
  for (const auto& path : inputs) {
    SCOPED_TRACE(path.string());
    const Bytes input = readInput(path);
    const Outcome first = target.run(input.data(), input.size());
    EXPECT_EQ(std::filesystem::current_path(), directory);
    if (first.end != End::stopped) {
      EXPECT_TRUE(first.textMode);
      EXPECT_FALSE(first.keyboardOwned);
    }
    if (first.end == End::fatal) {
      // One line naming the fault, after shut-down.
      EXPECT_EQ(first.status, 1);
      const std::string message = afterStartUp(first.console);
      ASSERT_FALSE(message.empty());
      EXPECT_EQ(message.find('\n'), message.size() - (message.ends_with("\n\n") ? 2 : 1)) << message;
    }
    const Outcome again = target.run(input.data(), input.size());
    EXPECT_EQ(again.end, first.end);
    EXPECT_EQ(again.status, first.status);
    EXPECT_EQ(again.console, first.console);
  }
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplay, ::testing::ValuesIn(targets),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velmora::fuzz
