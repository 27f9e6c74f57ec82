// The title panel's run-length form, so the title screen can draw it without
// visiting its transparent pixels.
//
// Each row is alternating literal runs (count, then that many indices) and skip
// runs (count of transparent pixels), starting with a literal run. A row that
// starts transparent therefore begins 0, s. The row ends as soon as its runs
// cover the width, so there is no end marker.
#pragma once

#include <cstdint>
#include <vector>

#include "assetc/indexed_image.h"

namespace velmora::assetc {

constexpr std::uint8_t transparentIndex = 0;

// Rows of the image one after another. Widths up to 255 only: counts are bytes.
std::vector<std::uint8_t> encodeRunLengthRows(const IndexedImage& image);

}  // namespace velmora::assetc
