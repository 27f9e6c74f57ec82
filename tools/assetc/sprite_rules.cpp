/*
 * Cuts sprite sheets into frames and checks which palette indices their pixels use. The fault
 * finders scan row by row from the top left and stop at the first offending pixel; nullopt means
 * there was none. The coordinates in a message belong to the image passed in, so for a frame cut
 * by splitFrames they count from that frame's own corner.
 */
#include "assetc/sprite_rules.h"

#include <algorithm>

namespace velmora::assetc {
namespace {

bool isAllowed(int index, std::span<const IndexRange> allowed) {
  return std::any_of(allowed.begin(), allowed.end(), [index](const IndexRange& range) {
    // Both ends belong to the range, so {132, 132} allows just 132.
    return index >= range.first && index <= range.last;
  });
}

std::string pixelFault(const std::string& subject, int index, int x, int y) {
  return subject + " has index " + std::to_string(index) + " at (" + std::to_string(x) + "," +
         std::to_string(y) + ")";
}

}  // namespace

std::string indexRangesText(std::span<const IndexRange> ranges) {
  std::string text;
  for (const IndexRange& range : ranges) {
    if (!text.empty()) text += ", ";
    text += std::to_string(range.first);
    if (range.last != range.first) text += ".." + std::to_string(range.last);
  }
  return text;
}

std::vector<IndexedImage> splitFrames(const IndexedImage& sheet, int frameWidth, int count) {
  std::vector<IndexedImage> frames;
  frames.reserve(count);
  for (int frame = 0; frame < count; ++frame) {
    // Frame 2 of width 16 starts at x = 32; columns from count * frameWidth on are ignored.
    frames.push_back(cropImage(sheet, frame * frameWidth, 0, frameWidth, sheet.height));
  }
  return frames;
}

std::optional<std::string> disallowedIndexFault(const IndexedImage& image,
                                                std::span<const IndexRange> allowed,
                                                const std::string& subject) {
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      if (!isAllowed(image.at(x, y), allowed)) {
        return pixelFault(subject, image.at(x, y), x, y) + "; allowed indices are " +
               indexRangesText(allowed);
      }
    }
  }
  return std::nullopt;
}

std::optional<std::string> frameTileInteriorFault(const IndexedImage& tile) {
  for (int y = 0; y < tile.height; ++y) {
    for (int x = 0; x < tile.width; ++x) {
      // Stricter than frameTileIndices: 0, 143 and 255 are faults here too.
      if (tile.at(x, y) != frameInteriorIndex) {
        return pixelFault("frame tile " + std::to_string(frameTileInterior) + " (interior)", tile.at(x, y), x,
                          y) +
               "; it must be all " + std::to_string(frameInteriorIndex);
      }
    }
  }
  return std::nullopt;
}

}  // namespace velmora::assetc
