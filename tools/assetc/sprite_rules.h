// Which palette indices each kind of sprite may use. Each kind draws only from
// the palette entries set aside for it; a pixel outside them would take
// whatever colour the current map palette happens to put there.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "assetc/indexed_image.h"

namespace velmora::assetc {

struct IndexRange {
  int first;
  int last;
};

inline constexpr std::array<IndexRange, 4> heroIndices{{{0, 0}, {120, 127}, {132, 132}, {255, 255}}};
inline constexpr std::array<IndexRange, 4> townspeopleIndices{{{0, 0}, {120, 125}, {128, 135}, {255, 255}}};
inline constexpr std::array<IndexRange, 3> cursorIndices{{{0, 0}, {137, 142}, {254, 254}}};
inline constexpr std::array<IndexRange, 4> frameTileIndices{{{0, 0}, {136, 136}, {143, 143}, {255, 255}}};

constexpr int frameTileInterior = 4;  // the middle of the 3 x 3 window frame
constexpr int frameInteriorIndex = 136;

// "0, 120..127, 132, 255"
std::string indexRangesText(std::span<const IndexRange> ranges);

// `count` frames of frameWidth x the sheet's height, side by side from x = 0.
std::vector<IndexedImage> splitFrames(const IndexedImage& sheet, int frameWidth, int count);

// The first pixel of `image` outside `allowed`, as "<subject> has index 7 at
// (5,2); allowed indices are ...", or nullopt.
std::optional<std::string> disallowedIndexFault(const IndexedImage& image,
                                                std::span<const IndexRange> allowed,
                                                const std::string& subject);

// The interior tile is the window background, so it must be nothing but the
// background index.
std::optional<std::string> frameTileInteriorFault(const IndexedImage& tile);

}  // namespace velmora::assetc
