/*
 * Turns the option table and a program's Page into troff source, appended to one string section by
 * section. Plain text goes through troffText, which cuts it into words and has troffWord escape
 * each one. Requests and font changes are put around the escaped text afterwards, since their own
 * backslashes must stay as they are.
 */
#include "command_line/manual_page.h"

#include <cctype>
#include <cstring>

#include "command_line/command_line.h"

namespace velmora::command_line {

namespace {

// A word ending in "(6)" becomes a reference only if its name is in the pages table; "chess(6)"
// stays plain text.
bool isPageName(const std::string& name) {
  for (const Page& page : pages)
    if (name == page.name) return true;
  return false;
}

// Options and program names are typed: their hyphens are minus signs, so
// that what the reader copies runs. Other hyphens join words.
std::string troffWord(const std::string& word) {
  std::string core = word, trail;
  // Closing punctuation is set aside so that the "(6)" test sees the word's real end:
  // "velmora(6);" leaves "velmora(6)" and the trail ";". Inserting at the front keeps several
  // marks in order.
  while (!core.empty() && std::strchr(",.;:", core.back()) != nullptr) {
    trail.insert(trail.begin(), core.back());
    core.pop_back();
  }
  std::string escaped;
  const bool reference =
      core.size() > 3 && core.ends_with("(6)") && isPageName(core.substr(0, core.size() - 3));
  // Opening brackets and quotes are skipped, so "(--keys" counts as typed. A word of nothing else
  // gives npos, which must not index core.
  const std::size_t start = core.find_first_not_of("(['");
  const bool typed = reference || (start != std::string::npos && core[start] == '-') ||
                     core.find("velmora-") != std::string::npos;
  for (char c : reference ? core.substr(0, core.size() - 3) : core) {
    if (c == '\\')
      escaped += "\\e";
    else if (c == '-' && typed)
      escaped += "\\-";
    else
      escaped += c;
  }
  // Added after the loop, which would have escaped these backslashes too.
  if (reference) escaped = "\\fB" + escaped + "\\fR(6)";
  // What is typed, and paths, are never hyphenated at a line's end.
  if (typed || core.find('/') != std::string::npos) escaped.insert(0, "\\%");
  return escaped + trail;
}

std::string quoted(const std::string& text) {
  std::string term = "\"";
  term += troffText(text);
  return term += '"';
}

void section(std::string& page, const char* name) { page += std::string(".SH ") + name + "\n"; }

// An empty list leaves out its heading as well, as for the headless program's keys. After .TP the
// first line is the tag, the next its indented text.
void entries(std::string& page, const char* name, const char* font, std::span<const Entry> list) {
  if (list.empty()) return;
  section(page, name);
  for (const Entry& entry : list)
    page += std::string(".TP\n") + font + " " + quoted(entry.term) + "\n" + troffText(entry.text) + "\n";
}

// The option as the synopsis shows it, in brackets, and as the list of
// options does: bold name, italic value.
std::string synopsisTerm(const Option& option) {
  const std::string name = troffText(option.name);
  if (option.takes == Takes::nothing) return ".RB [ " + name + " ]";
  const std::string value = troffText(option.value);
  // These macros join their arguments without a space; the line break between the two requests
  // supplies it: [--resume [FILE]].
  if (option.takes == Takes::optionalValue) return ".RB [ " + name + "\n.RI [ " + value + " ]]";
  return ".RB [ " + name + "\n.IR " + value + " ]";
}

std::string listTerm(const Option& option) {
  std::string name = troffText(option.name);
  if (option.shortName != nullptr) name = troffText(option.shortName) + " \", \" " + name;
  if (option.takes == Takes::nothing) return (option.shortName ? ".BR " : ".B ") + name;
  const std::string value = troffText(option.value);
  if (option.takes == Takes::optionalValue) return ".BR " + name + " \" [\\fI" + value + "\\fR]\"";
  // The space is inside the quotes because .BI would otherwise set the value right against the
  // name.
  return ".BI " + name + " \" " + value + "\"";
}

}  // namespace

std::string troffText(const std::string& text) {
  std::string line, word;
  // The added space ends the last word and is popped below; even empty text yields one, so the pop
  // has something to remove. Repeated spaces survive as empty words.
  for (char c : text + " ") {
    if (c == ' ' || c == '\n') {
      line += troffWord(word);
      line += ' ';
      word.clear();
    } else {
      word += c;
    }
  }
  line.pop_back();
  // A line that begins with a dot or a quote would be a request.
  if (!line.empty() && (line[0] == '.' || line[0] == '\'')) line.insert(0, "\\&");
  return line;
}

std::string manualPage(Program program, const std::string& version, const std::string& date) {
  const Page& page = pageOf(program);
  std::string title = page.name;
  for (char& c : title) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const std::string name = troffText(page.name);
  std::string text = ".TH " + title + " 6 \"" + date + "\" \"Velmora " + version + "\" \"Games\"\n";
  section(text, "NAME");
  // Tools such as whatis and apropos look for this "\-" between name and summary.
  text += name + " \\- " + troffText(page.summary) + "\n";

  section(text, "SYNOPSIS");
  text += ".B " + name + "\n";
  // --help and --version are left out here because they form the second synopsis line below.
  for (const Option& option : options)
    if (offers(option, program) && option.id != OptionId::help && option.id != OptionId::version)
      text += synopsisTerm(option) + "\n";
  text += ".br\n.B " + name + "\n.BR " + troffText(findOption(OptionId::help)->name) + " \" | \" " +
          troffText(findOption(OptionId::version)->name) + "\n";

  section(text, "DESCRIPTION");
  for (std::size_t i = 0; i < page.description.size(); ++i)
    text += (i > 0 ? ".PP\n" : "") + troffText(page.description[i]) + "\n";
  entries(text, "KEYS", ".B", page.keys);

  section(text, "OPTIONS");
  for (const Option& option : options) {
    if (!offers(option, program)) continue;
    // The more text brings its own punctuation (", palette changes included"), so it is joined
    // without a space, unlike an exit status's below.
    text += ".TP\n" + listTerm(option) + "\n" +
            troffText(helpOf(option, true) + (option.more ? option.more : "")) + "\n";
  }
  if (!page.examples.empty()) section(text, "EXAMPLES");
  for (const Entry& example : page.examples) {
    text += ".PP\n" + troffText(example.text) + "\n.PP\n.RS 4\n.EX\n";
    std::string line;
    // Each line is escaped by itself, since troffText would turn the line break into a space. The
    // added newline flushes the last line.
    for (char c : std::string(example.term) + "\n") {
      if (c != '\n') {
        line += c;
        continue;
      }
      text += troffText(line) + "\n";
      line.clear();
    }
    text += ".EE\n.RE\n";
  }
  entries(text, "FILES", ".I", page.files);
  entries(text, "ENVIRONMENT", ".B", page.environment);

  section(text, "EXIT STATUS");
  for (const ExitStatus& status : page.statuses) {
    text += ".TP\n.B " + std::to_string(status.status) + "\n" +
            troffText(std::string(status.help) + (status.more ? std::string(" ") + status.more : "")) + "\n";
  }
  section(text, "SEE ALSO");
  return text + ".BR " + troffText(page.seeAlso) + " (6)\n";
}

}  // namespace velmora::command_line
