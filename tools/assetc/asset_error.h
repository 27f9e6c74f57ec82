// The one kind of failure the asset compiler reports: a source file that breaks
// a rule. The tool prints what() as its single line of output.
#pragma once

#include <stdexcept>
#include <string>
#include <utility>

namespace velmora::assetc {

class AssetError : public std::runtime_error {
 public:
  AssetError(std::string file, std::string fault)
      : std::runtime_error(file + ": " + fault), file_(std::move(file)), fault_(std::move(fault)) {}

  const std::string& file() const { return file_; }
  const std::string& fault() const { return fault_; }

 private:
  std::string file_;
  std::string fault_;
};

}  // namespace velmora::assetc
