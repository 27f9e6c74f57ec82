/*
 * Makes a uniquely named folder with mkdtemp, writes test files into it and deletes the whole tree
 * on destruction, unless a failed test is to keep it.
 */
#include "support/temporary_folder.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <stdexcept>

namespace velmora::testing {

TemporaryFolder::TemporaryFolder(const std::string& prefix, Keep keep) : keep(keep) {
  std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
  // mkdtemp fills in the six X's in place, so it needs a writable string, which then holds the
  // path.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  folder = pattern;
}

TemporaryFolder::~TemporaryFolder() {
  if (keep == Keep::whenFailed && ::testing::Test::HasFailure()) return;
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
}

void TemporaryFolder::write(const std::string& name, const std::string& contents) const {
  std::ofstream file(folder / name, std::ios::binary);
  file << contents;
}

}  // namespace velmora::testing
