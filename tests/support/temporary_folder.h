// A fresh, empty folder under the system's temporary directory for one test,
// removed when the object goes: every test that writes files writes them here.
#pragma once

#include <filesystem>
#include <string>

namespace velmora::testing {

class TemporaryFolder {
 public:
  // whenFailed keeps the folder of a failed test, so what it wrote can be
  // looked at; the folder's name starts with prefix.
  enum class Keep { never, whenFailed };
  explicit TemporaryFolder(const std::string& prefix = "velmora-test", Keep keep = Keep::never);
  ~TemporaryFolder();
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;

  const std::filesystem::path& path() const { return folder; }
  std::filesystem::path operator/(const std::string& name) const { return folder / name; }
  void write(const std::string& name, const std::string& contents) const;

 private:
  std::filesystem::path folder;
  Keep keep;
};

}  // namespace velmora::testing
