// Every option of both programs, each with its help text beside it, and what
// their manual pages say besides. The parser, both --help texts and the
// manual pages (written at build time by velmora-manpage) read this one table.
#pragma once

#include <cstdint>
#include <span>

namespace velmora::command_line {

enum class Program : std::uint8_t { window, headless };

enum class OptionId : std::uint8_t {
  data,
  keys,
  seed,
  maxRefreshes,
  trace,
  snap,
  snapLast,
  memory,
  noKeyRepeat,
  gif,
  gifStep,
  gifFrom,
  assetSheet,
  map,
  at,
  record,
  noRecord,
  resume,
  help,
  version,
};

enum class Takes : std::uint8_t {
  nothing,
  value,
  optionalValue,   // the next argument unless it is another option
  count,           // a whole number from first to last
  refreshAndPath,  // N=PATH, N a count
};

inline constexpr std::uint8_t forWindow = 1, forHeadless = 2, forBoth = forWindow | forHeadless;

// The runner's refresh numbers go as far as a key script's times: past them
// the clock's arithmetic would overflow long before a run could get there.
inline constexpr std::int64_t lastRefresh = 1'000'000'000;
// The calendar time the game reads is a 32-bit number of seconds.
inline constexpr std::int64_t lastSeed = 4'294'967'295;

struct Option {
  OptionId id;
  const char* name;
  const char* shortName;  // or nullptr
  Takes takes;
  const char* value;      // its name in the help ("DIR"), nullptr when it takes none
  std::uint8_t programs;  // forWindow, forHeadless or both
  std::int64_t first = 0, last = 0;
  const char* countIs = nullptr;  // in a refusal: "--seed takes a whole number from ..."
  // The --help text; '\n' where --help breaks the line, "%r" for the range.
  const char* help = "";
  // What the manual page adds after the help text, or nullptr.
  const char* more = nullptr;
  // Given more than once; any other option that takes a value is given once.
  bool repeats = false;
};

// In the order --help lists them; each program lists its own.
inline constexpr Option options[] = {
    {OptionId::data, "--data", nullptr, Takes::value, "DIR", forBoth, 0, 0, nullptr,
     "the game's data folder (default: the current folder)",
     "; every other path stays the caller's. The installed data folder is /usr/share/velmora (the launcher "
     "gives it to the window game)"},
    {OptionId::keys, "--keys", nullptr, Takes::value, "FILE", forHeadless, 0, 0, nullptr,
     "key script: 'TIME down|up KEY', 'TIME bytes HEX...', 'TIME close';\n"
     "or a window session's recording, replayed and checked",
     ". Given twice, the scripts play together", true},
    {OptionId::seed, "--seed", nullptr, Takes::count, "N", forHeadless, 0, lastSeed, "a whole number",
     "the calendar time in seconds the game reads, %r (default 1)"},
    {OptionId::maxRefreshes, "--max-refreshes", nullptr, Takes::count, "N", forHeadless, 1, lastRefresh,
     "a whole number", "stop after N refreshes with status 124, %r (default 200000)"},
    {OptionId::trace, "--trace", nullptr, Takes::value, "FILE", forHeadless, 0, 0, nullptr,
     "CSV of every refresh"},
    {OptionId::snap, "--snap", nullptr, Takes::refreshAndPath, "N=FILE.png", forHeadless, 0, lastRefresh,
     "N=FILE.png with N", "the frame displayed at refresh N (repeatable)", nullptr, true},
    {OptionId::snapLast, "--snap-last", nullptr, Takes::value, "FILE.png", forHeadless, 0, 0, nullptr,
     "the last frame displayed"},
    {OptionId::memory, "--memory", nullptr, Takes::count, "BYTES", forHeadless, 0, INT64_MAX,
     "a number of bytes", "memory the game may allocate (default: no limit)"},
    {OptionId::noKeyRepeat, "--no-key-repeat", nullptr, Takes::nothing, nullptr, forHeadless, 0, 0, nullptr,
     "held keys do not repeat"},
    {OptionId::gif, "--gif", nullptr, Takes::value, "FILE.gif", forHeadless, 0, 0, nullptr,
     "an animated GIF of the run", ", palette changes included"},
    {OptionId::gifStep, "--gif-step", nullptr, Takes::count, "N", forHeadless, 1, lastRefresh,
     "a whole number", "one GIF frame every N refreshes (default 2: 35 a second)"},
    {OptionId::gifFrom, "--gif-from", nullptr, Takes::count, "N", forHeadless, 0, lastRefresh,
     "a refresh number", "the GIF starts at refresh N (default 0)"},
    {OptionId::assetSheet, "--asset-sheet", nullptr, Takes::value, "FILE.png", forHeadless, 0, 0, nullptr,
     "write a contact sheet of every built-in asset and stop"},
    {OptionId::map, "--map", nullptr, Takes::value, "NAME", forBoth, 0, 0, nullptr,
     "start on map file NAME instead of the title (e.g. maps.003)",
     ", named as exits name it; the title and the opening boxes are skipped, and the hero stands where the "
     "first exit into the map leads unless --at names a cell"},
    {OptionId::at, "--at", nullptr, Takes::value, "COLUMN,ROW", forBoth, 0, 0, nullptr,
     "the hero's cell there (default: where an exit leads in)",
     "; with --map only. A bad name or cell is refused in one line"},
    {OptionId::record, "--record", nullptr, Takes::value, "FILE", forWindow, 0, 0, nullptr,
     "write this session's recording to FILE"},
    {OptionId::noRecord, "--no-record", nullptr, Takes::nothing, nullptr, forWindow, 0, 0, nullptr,
     "keep no recording of this session"},
    {OptionId::resume, "--resume", nullptr, Takes::optionalValue, "FILE", forWindow, 0, 0, nullptr,
     "replay a recording unseen and play on where it ended\n(no FILE: the last session)",
     ". A session that began at a map resumes there; one ended by Esc on the map resumes just before that "
     "Esc. "
     "A data file that changed since the recording is named before anything replays"},
    {OptionId::help, "--help", "-h", Takes::nothing, nullptr, forBoth, 0, 0, nullptr, "this text"},
    {OptionId::version, "--version", nullptr, Takes::nothing, nullptr, forBoth, 0, 0, nullptr,
     "the game's version"},
};

// A term and what it means: a key, a file, an environment variable; or a
// command line ('\n' where it goes on in the next) and what it does.
struct Entry {
  const char* term;
  const char* text;
};

struct ExitStatus {
  int status;
  const char* help;            // as --help words it
  const char* more = nullptr;  // what the manual page adds
};

// What a program's --help and manual page say besides its options. Texts are
// plain: the page writer escapes them; "velmora(6)" and the like become
// references.
struct Page {
  Program program;
  const char* name;
  const char* summary;   // the page's NAME line
  int helpColumn;        // where --help starts an option's text
  const char* helpNote;  // --help's lines between the options and the statuses, or nullptr
  std::span<const char* const> description;  // paragraphs
  std::span<const Entry> keys;
  std::span<const Entry> examples;  // a command line and what it does
  std::span<const Entry> files;
  std::span<const Entry> environment;
  std::span<const ExitStatus> statuses;
  const char* seeAlso;
};

inline constexpr const char* windowDescription[] = {
    "Velmora is a single-player role-playing game for VGA mode 13h (320 x 200, 256 colours), played with the "
    "keyboard or a game controller. The window shows the picture at 4:3, sharp at any size, and keeps the "
    "game's 70 Hz refresh on any monitor.",
    "With no option it is the game as it always was: it reads its data from the current folder.",
    "An option that takes a value is given once, and the value is neither empty nor the next option; a flag "
    "given again changes nothing. A file whose name starts with -- is given as ./--name.",
};
inline constexpr Entry windowKeys[] = {
    {"Arrow keys", "walk; hold Left Shift to walk faster"},
    {"Space",
     "talk, read, open chests, pick things up; the next page of a text box; in the title sequence, cuts "
     "short the fire, the credits and the story (the title screen waits for Enter)"},
    {"Left Shift", "types text faster"},
    {"Tab", "the party menu"},
    {"Esc", "leaves menus; on the map, ends the game"},
    {"Enter", "on the title screen, and only there: starts the game once the story page has scrolled past"},
    {"Alt+Enter", "fullscreen on and off"},
    {"F12", "a screenshot: the 320 x 200 frame and the window's picture"},
    {"F11", "starts and stops an animated GIF of the game"},
    {"Game controller",
     "d-pad or left stick: arrows; A: Space; B: Esc; Start: Enter; Back: Tab; X or a shoulder button: Left "
     "Shift"},
};
inline constexpr Entry windowExamples[] = {
    {"velmora --map maps.003 --at 15,16", "Start on the map maps.003, the hero on the cell 15,16:"},
    {"velmora --resume", "Replay the last session unseen and play on where it ended:"},
};
inline constexpr Entry windowFiles[] = {
    {"$XDG_STATE_HOME/velmora/sessions/",
     "every session's recording (else ~/.local/state/velmora/sessions; on Windows "
     "%LOCALAPPDATA%\\Velmora\\sessions), the last five kept; attach one to a bug report, or replay it with "
     "velmora-headless(6)"},
    {"$XDG_PICTURES_DIR/Velmora/",
     "screenshots and GIFs (else the folder ~/.config/user-dirs.dirs names, else ~/Pictures/Velmora; on "
     "Windows the Pictures folder's Velmora)"},
};
inline constexpr Entry windowEnvironment[] = {
    {"DISPLAY, WAYLAND_DISPLAY",
     "the display the window opens on; with neither set and no SDL_VIDEODRIVER named, the game says so in "
     "one line and ends with status 1"},
    {"XDG_STATE_HOME", "where the sessions' recordings go (FILES)"},
    {"XDG_PICTURES_DIR", "where screenshots and GIFs go (FILES)"},
};
inline constexpr ExitStatus windowStatuses[] = {
    {0, "normal end", "(the close button too)"},
    {1, "the game's fatal exit or no window", "(no display to open one on)"},
    {2, "refused options"},
    {3, "the --record file not written whole", "(said in one line)"},
    {4, "a resumed session no longer plays as it was recorded"},
};

inline constexpr const char* headlessDescription[] = {
    "The same game as velmora(6), without a window: its keys come from a key script, its clock moves only "
    "when the game waits, and the same data, script and seed give the same run on every machine. It replays "
    "a "
    "window session's recording to the same frames and stops at the first refresh where the frame differs "
    "from the recorded one.",
    "A number outside its range is refused with one line naming the option and the range, before anything "
    "runs; so is an empty value, a value that is the next option, and an option that takes a value given "
    "twice, --keys and --snap aside (a flag given again changes nothing). A file whose name starts with -- "
    "is "
    "given as ./--name. Outputs are written whole or not at all, and paths other than the data folder are "
    "the "
    "caller's.",
};
inline constexpr Entry headlessExamples[] = {
    {"velmora-headless --data /usr/share/velmora \\\n  --keys ~/.local/state/velmora/sessions/SESSION",
     "Replay a window session's recording and check it frame by frame:"},
    {"velmora-headless --data /usr/share/velmora --map maps.003 \\\n  --max-refreshes 700 --snap-last "
     "map.png",
     "Start on the map maps.003 and write the frame shown ten seconds later:"},
};
inline constexpr ExitStatus headlessStatuses[] = {
    {0, "normal end"},
    {1, "the game's fatal exit"},
    {2, "refused options"},
    {3, "an output not written", "(one line for each)"},
    {4, "a recording's replay diverged from it"},
    {124, "stopped by --max-refreshes"},
};

inline constexpr Page pages[] = {
    {Program::window, "velmora", "a tile-based role-playing game of 1997, in a window", 20,
     "keys:\n"
     "  Arrow keys        walk; hold Left Shift to walk faster\n"
     "  Space             talk, read, open chests, pick things up; a text box's next\n"
     "                    page; in the title sequence, cuts short the fire, the\n"
     "                    credits and the story\n"
     "  Left Shift        types text faster\n"
     "  Tab               the party menu\n"
     "  Esc               leaves menus; on the map, ends the game\n"
     "  Enter             starts the game, on the title screen only\n"
     "  Alt+Enter         fullscreen on and off\n"
     "  F12               a screenshot: the 320 x 200 frame and the window's picture\n"
     "  F11               starts and stops an animated GIF of the game\n"
     "  Game controller   d-pad or left stick: arrows; A: Space; B: Esc; Start: Enter;\n"
     "                    Back: Tab; X or a shoulder button: Left Shift\n"
     "Sessions are recorded into $XDG_STATE_HOME/velmora/sessions (else\n"
     "~/.local/state/velmora/sessions, and %LOCALAPPDATA%\\Velmora\\sessions on\n"
     "Windows): the 5 played last are kept, and any longer one; velmora --resume\n"
     "goes on from the newest, velmora-headless --keys FILE replays one.",
     windowDescription, windowKeys, windowExamples, windowFiles, windowEnvironment, windowStatuses,
     "velmora-headless"},
    {Program::headless,
     "velmora-headless",
     "the Velmora game on a virtual display, keyboard and clock",
     24,
     nullptr,
     headlessDescription,
     {},
     headlessExamples,
     {},
     {},
     headlessStatuses,
     "velmora"},
};

inline constexpr const Page& pageOf(Program program) { return pages[static_cast<int>(program)]; }

inline constexpr bool offers(const Option& option, Program program) {
  return (option.programs & (1 << static_cast<int>(program))) != 0;
}

}  // namespace velmora::command_line
