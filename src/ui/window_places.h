// Where each fixed window stands, as createFixedWindows gives it to
// initWindow. Kept apart from the records so that a data compiler can measure
// text against the same windows the game opens.
#pragma once

#include <cstdint>

#include "ui/windows.h"

namespace velmora {

struct WindowPlace {
  int x, y, width, height;
  bool centred;
};

inline constexpr WindowPlace textBoxPlace{50, 150, 220, 60, true};
inline constexpr WindowPlace menuWordsPlace{10, 100, 68, 80, false};
inline constexpr WindowPlace goldPlace{10, 160, 96, 20, false};
inline constexpr WindowPlace heroLine1Place{10, 15, 200, 20, false};
inline constexpr WindowPlace heroLine2Place{10, 35, 200, 20, false};
inline constexpr WindowPlace statusPlace{50, 100, 220, 120, true};
inline constexpr WindowPlace descriptionPlace{50, 160, 220, 20, true};
inline constexpr WindowPlace itemListPlace{100, 80, 120, 120, false};
inline constexpr WindowPlace equipmentPlace{40, 70, 136, 120, false};
inline constexpr WindowPlace itemStatsPlace{180, 44, 136, 68, false};
inline constexpr WindowPlace candidateListPlace{180, 134, 136, 100, false};
inline constexpr WindowPlace shopMenuPlace{160, 100, 44, 40, false};
inline constexpr WindowPlace shopPromptPlace{5, 10, 84, 20, false};
inline constexpr WindowPlace pricePlace{220, 50, 100, 20, false};
inline constexpr WindowPlace confirmQuestionPlace{220, 75, 100, 20, false};
inline constexpr WindowPlace itemNamePlace{220, 25, 100, 20, false};
inline constexpr WindowPlace confirmChoicePlace{240, 120, 64, 36, false};

// The record initWindow makes of a place, without its background buffer.
constexpr Window windowAt(const WindowPlace& place) {
  return Window{static_cast<std::int16_t>(place.centred ? (320 - place.width) / 2 : place.x),
                static_cast<std::int16_t>(place.y),
                static_cast<std::uint8_t>(place.width),
                static_cast<std::uint8_t>(place.height),
                static_cast<std::uint8_t>(place.centred ? 1 : 0),
                nullptr};
}

}  // namespace velmora
