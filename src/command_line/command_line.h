// The one parser of both programs' command lines, over the table in
// options.h: options are read in order, each handed to the program before the
// next is looked at, so a key script is read or an asset sheet written where
// it stands on the line. Refusals are one line and status 2.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "command_line/options.h"

namespace velmora::command_line {

inline constexpr int refusedStatus = 2;

// One option as given.
struct Given {
  const Option* option = nullptr;
  std::string value;        // empty for an optional value not given
  bool hasValue = false;    // false when an optional value was not given
  std::int64_t number = 0;  // a count, or the N of N=PATH
};

enum class Next : std::uint8_t { option, end, refused };

class Arguments {
 public:
  Arguments(Program program, int argc, char** argv) : program_(program), argc_(argc), argv_(argv) {}
  // The next option into given; at a refusal, its one line into fault.
  Next next(Given& given, std::string& fault);

 private:
  // A value that could only be a slip (none, or the next option) refused.
  bool isValue(const Option& option, const std::string& value, std::string& fault) const;

  Program program_;
  int argc_;
  char** argv_;
  int at_ = 1;
  std::uint32_t taken_ = 0;  // the options given so far, a bit for each id
};

// Where the run starts, as both programs take it.
struct Start {
  std::string dataFolder, map, cell;
  bool cellGiven = false;
};

// --data, --map and --at into start; false for any other option.
bool takeStart(const Given& given, Start& start);

// The caller's paths made absolute, then into the data folder, then --at
// checked to come with --map; false with the fault.
bool settle(const Start& start, std::span<std::string* const> callersPaths, std::string& fault);

std::string helpText(Program program);
// --help and --version, each printed: the run ends there with status 0.
// false for any other option.
bool answerAlone(const Given& given, Program program, const char* version);
// "PROGRAM: message" on standard error; refusedStatus.
int refuse(Program program, const std::string& message);

const Option* findOption(OptionId id);
// An option's help with its range put in and its lines joined.
std::string helpOf(const Option& option, bool joinLines);

}  // namespace velmora::command_line
