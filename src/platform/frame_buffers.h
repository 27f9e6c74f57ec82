// The off-screen frame buffers, the draw target, the retrace wait with the
// tile-animation clock riding on it, and the whole-frame presentation copies.
// Nothing draws into videoMemory pixel by pixel: a frame reaches the screen as
// one whole copy, made right after a retrace starts by the present functions,
// or at once, with no wait, by copyToVideoMemory (the scrolls) and a fill to
// black.
#pragma once

#include <cstddef>
#include <cstdint>

namespace velmora {

constexpr int screenWidth = 320;
constexpr int screenHeight = 200;
constexpr std::size_t screenBytes = screenWidth * screenHeight;  // 64,000

constexpr int vscreenWidth = 320, vscreenHeight = 240;
constexpr int vscreen2Width = 352, vscreen2Height = 240;
constexpr int introScreenWidth = 320, introScreenHeight = 1480;
constexpr std::size_t vscreenBytes = vscreenWidth * vscreenHeight;              // 76,800
constexpr std::size_t vscreen2Bytes = vscreen2Width * vscreen2Height;           // 84,480
constexpr std::size_t introScreenBytes = introScreenWidth * introScreenHeight;  // 473,600

// Allocated by start-up, released by shut-down; they never move.
extern std::uint8_t* VSCREEN;
extern std::uint8_t* VSCREEN2;
extern std::uint8_t* IntroScreen;

// The displayed frame of mode 13h.
extern std::uint8_t videoMemory[screenBytes];

// Where drawing primitives write when they name no buffer of their own, and
// how many bytes it holds, so that no primitive writes past its end.
extern std::uint8_t* drawTarget;
extern std::size_t drawTargetBytes;
void setDrawTarget(std::uint8_t* buffer, std::size_t bytes);
void setDrawTarget(std::uint8_t* buffer);  // one of VSCREEN, VSCREEN2, IntroScreen

// A pixel of the draw target taken as rows of 320, or nullptr outside it.
inline std::uint8_t* targetPixel320(int x, int y) {
  if (x < 0 || x >= 320 || y < 0) return nullptr;
  const std::size_t at = static_cast<std::size_t>(y) * 320 + static_cast<std::size_t>(x);
  return at < drawTargetBytes ? drawTarget + at : nullptr;
}

// Tile-animation clock, advanced only by waitRetrace.
extern std::uint8_t animSubTick;  // 0..7
extern std::uint8_t animFrame;    // 0..3

void waitRetrace();
void presentFrame();    // VSCREEN rows 0..199
void presentTarget();   // the first 64,000 bytes of drawTarget
void presentMapView();  // VSCREEN rows 4..195 only

void fill(std::uint8_t* destination, std::uint8_t value, std::size_t count);
void delayMs(std::uint32_t milliseconds);

// Copies straight into videoMemory without waiting for a retrace (the title
// scrolls do this); offset and count are clipped to the frame.
void copyToVideoMemory(std::size_t offset, const std::uint8_t* source, std::size_t count);

}  // namespace velmora
