// Mode 13h's refresh: 125875 / 1796 = 70.086 refreshes a second, so one
// refresh lasts 1796 / 125875 s. Every clock of the game (the window's, the
// page's, the headless runner's) counts refreshes with these. No dependencies,
// so the tools can use it too.
#pragma once

#include <cstdint>

namespace velmora {

// One refresh is refreshPeriodNumerator / refreshPeriodDenominator seconds.
constexpr std::int64_t refreshPeriodNumerator = 1796;
constexpr std::int64_t refreshPeriodDenominator = 125875;

// The start of refresh n in units of 1 / unitsPerSecond s, rounded down. Each
// boundary is computed from the start, so rounding never accumulates.
template <std::int64_t unitsPerSecond>
constexpr std::int64_t refreshStartIn(std::int64_t refresh) {
  const std::int64_t whole = refresh / refreshPeriodDenominator;
  const std::int64_t part = refresh % refreshPeriodDenominator;
  return whole * refreshPeriodNumerator * unitsPerSecond +
         part * refreshPeriodNumerator * unitsPerSecond / refreshPeriodDenominator;
}

constexpr std::int64_t refreshStartUs(std::int64_t refresh) { return refreshStartIn<1000000>(refresh); }
constexpr std::int64_t refreshStartNs(std::int64_t refresh) { return refreshStartIn<1000000000>(refresh); }

// One refresh in milliseconds, for clocks kept in floating point.
constexpr double refreshPeriodMs =
    static_cast<double>(refreshPeriodNumerator) * 1000.0 / static_cast<double>(refreshPeriodDenominator);

}  // namespace velmora
