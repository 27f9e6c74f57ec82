// A program's manual page (troff, section 6), written from the same table as
// its --help, so that neither can forget an option the other names.
#pragma once

#include <string>

#include "command_line/options.h"

namespace velmora::command_line {

// date as the page's footer shows it ("December 2026"), version the game's.
std::string manualPage(Program program, const std::string& version, const std::string& date);

// Plain text as one line of troff: hyphens of options and program names as
// minus signs, "velmora(6)" as a reference, nothing read as a request.
std::string troffText(const std::string& text);

}  // namespace velmora::command_line
