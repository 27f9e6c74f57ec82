/*
 * Turns the command line into options checked against one shared table, and prints help and
 * refusals from that same table. Arguments::next yields one option at a time as a Given, or a
 * fault that names what is wrong. takeStart and answerAlone each look at a Given and tell by their
 * result whether it was theirs. settle belongs after the last option, because it changes the
 * current folder and checks options against each other.
 */
#include "command_line/command_line.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>

#include "platform/host_os.h"
#include "records/quoted_word.h"
#include "records/shown_word.h"

namespace velmora::command_line {

namespace {

// The statuses' line breaks fall between statuses, before this width.
constexpr std::size_t statusWidth = 100;

// An option the program does not offer is not found, so it is refused just like a misspelt one.
// The short name may be null and is tested before it is compared.
const Option* lookUp(Program program, const std::string& name) {
  for (const Option& option : options)
    if (offers(option, program) && (name == option.name || (option.shortName && name == option.shortName)))
      return &option;
  return nullptr;
}

std::string unknown(Program program, const char* what, const std::string& argument) {
  return std::string(what) + shownWord(argument) + " (" + pageOf(program).name + " --help lists the options)";
}

// The text must be a number to its last character and lie within the option's own range, both ends
// included. value can be overwritten even when the answer is false.
bool isCount(const Option& option, const std::string& text, std::int64_t& value) {
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() && value >= option.first &&
         value <= option.last;
}

// The whole value is named, even where only its number is wrong.
std::string countFault(const Option& option, const std::string& text) {
  return std::string(option.name) + " takes " + option.countIs + " from " + std::to_string(option.first) +
         " to " + std::to_string(option.last) + ", not " + quotedWord(text);
}

std::string rangeOf(const Option& option) {
  return std::to_string(option.first) + ".." + std::to_string(option.last);
}

}  // namespace

// Tells whether a word can serve as the option's value, and words the fault if not. A known option
// is caught first, so "--map --at" reports that --map needs a value, not the option --at. Empty
// words and unknown words starting with "--" pass for counted options, because the count check in
// next then refuses them with the range.
bool Arguments::isValue(const Option& option, const std::string& value, std::string& fault) const {
  const std::string needs = std::string(option.name) + " needs a value, not ";
  // A count says its own range for any word that is not one.
  const bool counted = option.takes == Takes::count || option.takes == Takes::refreshAndPath;
  if (lookUp(program_, value) != nullptr)
    fault = needs + "the option " + value;
  else if (value.empty() && !counted)
    fault = option.takes == Takes::optionalValue
                ? std::string(option.name) + " takes " + option.value + " or nothing, not an empty word"
                : needs + "an empty word";
  else if (value.starts_with("--") && !counted)
    fault = needs + quotedWord(value) + "; a file of that name is given as " + quotedWord("./" + value);
  else
    return true;
  return false;
}

// at_ is the next unread word, and each word consumed moves it on. given is cleared on every call,
// so nothing from the previous option is left in it.
Next Arguments::next(Given& given, std::string& fault) {
  if (at_ >= argc_) return Next::end;
  const std::string argument = argv_[at_++];
  const bool hasValue = at_ < argc_;
  const Option* option = lookUp(program_, argument);
  given = Given{};
  given.option = option;
  // A flag given again says the same thing again.
  if (option != nullptr && option->takes == Takes::nothing) return Next::option;
  // The shift below needs every id under 32. The assertion tests only version, so it covers the
  // others just as long as version keeps the highest id.
  static_assert(static_cast<int>(OptionId::version) < 32, "taken_ has a bit for each option");
  if (option != nullptr && !option->repeats) {
    // The bit belongs to the id, not the spelling, so a long and a short name for the same option
    // count as given twice. Flags have already returned above and repeatable options skip this.
    const std::uint32_t bit = 1u << static_cast<int>(option->id);
    if ((taken_ & bit) != 0) {
      fault = std::string(option->name) + " is given twice";
      return Next::refused;
    }
    taken_ |= bit;
  }
  if (option != nullptr && option->takes == Takes::optionalValue) {
    // What follows is its value unless it is another option.
    if (hasValue && std::strncmp(argv_[at_], "--", 2) != 0 && lookUp(program_, argv_[at_]) == nullptr) {
      given.value = argv_[at_++];
      given.hasValue = true;
      // The test above has already ruled out options and words starting with "--", so only an
      // empty word can be refused here.
      if (!isValue(*option, given.value, fault)) return Next::refused;
    }
    return Next::option;
  }
  // Tested before the unknown option, because a last word may be either a misspelling or an option
  // lacking its value; the message covers both.
  if (!hasValue) {
    fault = unknown(program_, "unknown option or missing value: ", argument);
    return Next::refused;
  }
  if (option == nullptr) {
    fault = unknown(program_, "unknown option: ", argument);
    return Next::refused;
  }
  given.value = argv_[at_++];
  given.hasValue = true;
  if (!isValue(*option, given.value, fault)) return Next::refused;
  if (option->takes == Takes::count && !isCount(*option, given.value, given.number)) {
    fault = countFault(*option, given.value);
    return Next::refused;
  }
  if (option->takes == Takes::refreshAndPath) {
    const auto equals = given.value.find('=');
    // For "12=shot.png" equals is 2: the number is 12, and erasing three characters leaves
    // "shot.png" as the value. "12=" has no path and "=shot.png" no number, so both are refused.
    // The npos test must come first, since substr would otherwise take the whole text as the
    // number.
    if (equals == std::string::npos || equals + 1 == given.value.size() ||
        !isCount(*option, given.value.substr(0, equals), given.number)) {
      fault = countFault(*option, given.value);
      return Next::refused;
    }
    given.value.erase(0, equals + 1);
  }
  return Next::option;
}

// False means the option is not one of the three start options, and start is left untouched.
bool takeStart(const Given& given, Start& start) {
  switch (given.option->id) {
    case OptionId::data:
      start.dataFolder = given.value;
      return true;
    case OptionId::map:
      start.map = given.value;
      return true;
    case OptionId::at:
      start.cell = given.value;
      start.cellGiven = true;
      return true;
    default:
      return false;
  }
}

// Paths are made absolute before the folder changes, or they would be looked up inside the data
// folder.
bool settle(const Start& start, std::span<std::string* const> callersPaths, std::string& fault) {
  // The caller's paths, not the data folder's.
  std::error_code noFolder;
  // After the first failure the remaining paths are skipped, so noFolder keeps that error for the
  // message. Empty paths stay empty.
  for (std::string* path : callersPaths)
    if (!path->empty() && !noFolder) host::absolutePath(*path, noFolder);
  if (noFolder) {
    fault = "the current folder: " + noFolder.message();
    return false;
  }
  if (!start.dataFolder.empty() && host::changeFolder(start.dataFolder.c_str()) != 0) {
    fault = start.dataFolder + ": " + std::strerror(errno);
    return false;
  }
  // This can only be judged once all options are in, because --at may be given before --map.
  if (start.cellGiven && start.map.empty()) {
    fault = "--at needs --map";
    return false;
  }
  return true;
}

// Searches the whole table whichever program offers the option, and gives null for an id that has
// no entry.
const Option* findOption(OptionId id) {
  for (const Option& option : options)
    if (option.id == id) return &option;
  return nullptr;
}

// Only the first %r in a help text is replaced by the option's range, such as "1..200". joinLines
// turns the text's line breaks into spaces for use on a single line.
std::string helpOf(const Option& option, bool joinLines) {
  std::string text = option.help;
  if (const auto at = text.find("%r"); at != std::string::npos) text.replace(at, 2, rangeOf(option));
  if (joinLines)
    for (char& c : text)
      if (c == '\n') c = ' ';
  return text;
}

std::string helpText(Program program) {
  const Page& page = pageOf(program);
  std::string text = std::string("usage: ") + page.name + " [options]\n";
  const std::string indent(page.helpColumn, ' ');
  for (const Option& option : options) {
    if (!offers(option, program)) continue;
    std::string line = std::string("  ") + option.name;
    if (option.takes == Takes::optionalValue)
      line += std::string(" [") + option.value + "]";
    else if (option.value != nullptr)
      line += std::string(" ") + option.value;
    // Pads to the help column, but always by at least two spaces. With a helpColumn of 24, a
    // 10-character line gets 14 spaces, while one of 23 gets 2 and its help starts one place late.
    line.append(line.size() + 2 < indent.size() ? indent.size() - line.size() : 2, ' ');
    const std::string help = helpOf(option, false);
    for (char c : help) line += c == '\n' ? "\n" + indent : std::string(1, c);
    text += line + "\n";
  }
  if (page.helpNote != nullptr) text += std::string(page.helpNote) + "\n";
  std::string line = "status:";
  for (std::size_t i = 0; i < page.statuses.size(); ++i) {
    std::string status = std::to_string(page.statuses[i].status) + " " + page.statuses[i].help;
    if (i + 1 < page.statuses.size()) status += ",";
    // The joining space and the comma count towards the width: after 90 characters, a status of 9
    // fits exactly in 100 and one of 10 starts a new line. A status is never split, even if it is
    // wider than the limit by itself.
    if (line.size() + 1 + status.size() > statusWidth) {
      text += line + "\n";
      line = status;
    } else {
      line += " " + status;
    }
  }
  // The loop leaves its last line unwritten, so it is added here.
  return text + line + "\n";
}

// True means the answer has been printed to standard output and the caller has nothing left to
// run.
bool answerAlone(const Given& given, Program program, const char* version) {
  if (given.option->id == OptionId::help) {
    std::fputs(helpText(program).c_str(), stdout);
    return true;
  }
  if (given.option->id == OptionId::version) {
    std::printf("%s %s\n", pageOf(program).name, version);
    return true;
  }
  return false;
}

int refuse(Program program, const std::string& message) {
  std::fprintf(stderr, "%s: %s\n", pageOf(program).name, message.c_str());
  return refusedStatus;
}

}  // namespace velmora::command_line
