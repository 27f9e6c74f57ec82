/*
 * Compares palettes with tables of required six-bit values and returns the text of the first
 * mismatch, or nullopt. The tables are walked in order, so their order decides which fault is
 * reported. The fire palette goes through three passes: exact colours at chosen entries, runs
 * where one component holds a value, and finally a test that no component falls from one entry to
 * the next.
 */
#include "assetc/palette_rules.h"

#include <array>

namespace velmora::assetc {
namespace {

// The values serve as offsets within a palette entry and as indices into componentNames, so all
// three must keep the same order.
enum Component { red, green, blue };
constexpr std::array<const char*, 3> componentNames{"red", "green", "blue"};

struct FixedEntry {
  int entry;
  Rgb colour;
};

// Both ends are inclusive; a run with first equal to last pins a single entry.
struct ComponentRun {
  Component component;
  int first;
  int last;
  int value;
};

constexpr Rgb black{0, 0, 0};
constexpr int lastBlackMapBaseEntry = 119;

constexpr FixedEntry mapBaseFixedEntries[] = {
    {136, {0, 0, 38}}, {143, {28, 32, 32}}, {254, {0, 0, 0}}, {255, {63, 63, 63}}};

constexpr FixedEntry fireTellingEntries[] = {
    {0, {0, 0, 0}},     {32, {13, 0, 0}},   {64, {27, 0, 0}},    {96, {41, 0, 0}},    {128, {50, 19, 0}},
    {160, {59, 46, 0}}, {175, {63, 61, 0}}, {200, {63, 61, 19}}, {240, {63, 62, 50}}, {255, {63, 63, 63}}};

// Where each component of the ramp starts, turns and tops out.
constexpr ComponentRun fireComponentRuns[] = {
    {red, 0, 2, 0},     {red, 96, 96, 41},     {red, 175, 255, 63},   {green, 0, 97, 0},
    {green, 98, 98, 1}, {green, 175, 175, 61}, {green, 210, 250, 62}, {green, 251, 255, 63},
    {blue, 0, 176, 0},  {blue, 177, 177, 1},   {blue, 255, 255, 63}};

// Entries are packed three bytes apart, so blue of entry 10 is byte 32.
int componentOf(const Palette& palette, int entry, Component component) {
  return palette[entry * 3 + component];
}

std::string rgbText(Rgb colour) {
  return std::to_string(colour.red) + " " + std::to_string(colour.green) + " " + std::to_string(colour.blue);
}

std::string entryText(int entry) { return "entry " + std::to_string(entry); }

std::optional<std::string> fixedEntryFault(const Palette& palette, const FixedEntry& fixed) {
  const Rgb actual = paletteEntry(palette, fixed.entry);
  if (actual == fixed.colour) return std::nullopt;
  return entryText(fixed.entry) + " is " + rgbText(actual) + "; it must be " + rgbText(fixed.colour);
}

std::optional<std::string> componentRunFault(const Palette& palette, const ComponentRun& run) {
  for (int entry = run.first; entry <= run.last; ++entry) {
    const int actual = componentOf(palette, entry, run.component);
    if (actual == run.value) continue;
    std::string fault = entryText(entry) + ": " + componentNames[run.component] + " is " +
                        std::to_string(actual) + "; it must be " + std::to_string(run.value);
    // The range is worth naming only when the rule covers more than the entry just reported.
    if (run.first != run.last)
      fault += " for entries " + std::to_string(run.first) + ".." + std::to_string(run.last);
    return fault;
  }
  return std::nullopt;
}

// Equal neighbours pass, so flat stretches are allowed. This covers what the tables leave open:
// with red fixed at 41 for entry 96 and 63 for entry 175, the entries between must climb without
// dipping.
std::optional<std::string> decreasingComponentFault(const Palette& palette) {
  for (int entry = 1; entry < paletteEntries; ++entry) {
    for (Component component : {red, green, blue}) {
      const int previous = componentOf(palette, entry - 1, component);
      const int current = componentOf(palette, entry, component);
      if (current < previous) {
        return entryText(entry) + ": " + componentNames[component] + " " + std::to_string(current) +
               " is below " + entryText(entry - 1) + "'s " + std::to_string(previous);
      }
    }
  }
  return std::nullopt;
}

}  // namespace

Rgb paletteEntry(const Palette& palette, int entry) {
  return {componentOf(palette, entry, red), componentOf(palette, entry, green),
          componentOf(palette, entry, blue)};
}

std::optional<std::string> firstEntryFault(const Palette& palette) {
  const Rgb first = paletteEntry(palette, 0);
  if (first == black) return std::nullopt;
  return "entry 0 is " + rgbText(first) + "; it must be black (0 0 0)";
}

// Entries that are neither in 0..119 nor in the fixed table, such as 120..135, are left free and
// may hold any colour.
std::optional<std::string> mapBasePaletteFault(const Palette& palette) {
  for (int entry = 0; entry <= lastBlackMapBaseEntry; ++entry) {
    const Rgb actual = paletteEntry(palette, entry);
    if (actual != black) {
      return entryText(entry) + " is " + rgbText(actual) + "; entries 0.." +
             std::to_string(lastBlackMapBaseEntry) + " must be black";
    }
  }
  for (const FixedEntry& fixed : mapBaseFixedEntries) {
    if (auto fault = fixedEntryFault(palette, fixed)) return fault;
  }
  return std::nullopt;
}

std::optional<std::string> firePaletteFault(const Palette& palette) {
  // Telling entries first: when one is off, that says more than the slope it breaks.
  for (const FixedEntry& telling : fireTellingEntries) {
    if (auto fault = fixedEntryFault(palette, telling)) return fault;
  }
  for (const ComponentRun& run : fireComponentRuns) {
    if (auto fault = componentRunFault(palette, run)) return fault;
  }
  return decreasingComponentFault(palette);
}

}  // namespace velmora::assetc
