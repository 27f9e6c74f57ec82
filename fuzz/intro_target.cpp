// "intro.tdx", the fuzz bytes laid over the real one (a shorter input cuts the
// file there), read by the title screen: the band is built from its tiles and
// scrolls for a few frames. The band in VSCREEN2 must be tiles 0..5 of the
// file, two to a row, over its whole width; a tile the file is too short for
// stays as the cleared map left it, zero.
//
// Input: a byte, odd to cut the file at the input's end, then the bytes.
#include <algorithm>
#include <cstring>

#include "app/lifecycle.h"
#include "platform/frame_buffers.h"
#include "platform/keyboard.h"
#include "platform/process.h"
#include "targets.h"
#include "title/title_screen.h"
#include "world/map.h"

namespace velmora::fuzz {

namespace {

constexpr Budget budget{42, 8};  // start-up takes 36 refreshes
constexpr int bandTop = 100, bandWidth = 320;

void checkBand(const Bytes& file) {
  std::uint8_t expected[3 * tileSize * bandWidth] = {};
  for (int tileRow = 0; tileRow < 3; ++tileRow)
    for (int column = 0; column < bandWidth / tileSize; ++column)
      for (int row = 0; row < tileSize; ++row) {
        const std::size_t from =
            static_cast<std::size_t>(tileRow * 2 + column % 2) * tileBytes + row * tileSize;
        if (from >= file.size()) continue;
        std::memcpy(expected + (tileRow * tileSize + row) * bandWidth + column * tileSize, file.data() + from,
                    std::min<std::size_t>(tileSize, file.size() - from));
      }
  if (std::memcmp(VSCREEN2 + bandTop * bandWidth, expected, sizeof expected) != 0)
    brokenPromise("the title band does not show tiles 0..5 of intro.tdx");
}

void showTitleScreen(const Bytes& file) {
  startUp();
  try {
    runTitleScreen();
  } catch (const ProcessEnded&) {
    if (VSCREEN2 != nullptr) checkBand(file);
    throw;
  }
  shutDown();
}

}  // namespace

Outcome runIntro(const std::uint8_t* data, std::size_t size) {
  const bool cut = size > 0 && (data[0] & 1) != 0;
  if (size > 0) {
    ++data;
    --size;
  }
  Bytes file = laidOver(baseIntro(), data, size);
  if (cut) file.resize(size);
  writeBaseFile("items.dat", baseItems());
  writeDataFile("intro.tdx", file);
  return runGame(heldFromStart({key::enter}), budget, [&] { showTitleScreen(file); });
}

}  // namespace velmora::fuzz
