// Draws the game's frame in the window, by the GPU or in one pass on the CPU.
//
// With a GPU, the 320 x 200 frame is uploaded and scaled there:
// nearest-neighbour to the largest whole multiple that fits, then linear to
// the final 4:3 size, so pixels stay sharp and every one is the same size.
// Vsync is on, and each monitor refresh shows the newest frame the game has
// finished: on a 60 Hz monitor one frame in seven is never shown. Frames are
// never blended or interpolated: every picture is one that mode 13h could
// have shown.
//
// Where the only OpenGL is drawn by the CPU, each changed frame goes in one
// pass through the palette and the scale into the window surface, and only
// the rows that changed are copied to the display (no vsync there: the X
// server takes the rows as they come).
#pragma once

#include <SDL2/SDL.h>

#include <cstdint>

#include "machines/window/captures.h"
#include "platform/frame_buffers.h"
#include "scaler/one_pass_scaler.h"

namespace velmora {

class WindowRenderer {
 public:
  WindowRenderer() = default;
  WindowRenderer(const WindowRenderer&) = delete;
  WindowRenderer& operator=(const WindowRenderer&) = delete;

  // Main thread, once the window is made: picks the way to draw in it; false
  // when there is none (said on stderr).
  bool open(SDL_Window* window);
  // The whole picture is laid out and drawn again at the next frame: the
  // window was shown, exposed, resized or made full screen.
  void relayout() { surfaceFresh = true; }
  // Draws a frame and shows it; with screenshot, the picture drawn goes to it
  // before it is shown. False when the window can no longer be drawn in.
  bool draw(const std::uint8_t* frame, const std::uint8_t* dac, Captures* screenshot);
  // Before the window is destroyed.
  void close();

 private:
  bool drawToSurface(const std::uint8_t* frame, const std::uint8_t* dac);
  void drawWithTextures(const std::uint8_t* frame, const std::uint8_t* dac, Captures* screenshot);
  bool openSoftwareRenderer();
  bool prepareFrameTexture();
  bool prepareScaler(int factor);

  SDL_Window* window = nullptr;
  // Drawn by the CPU: no renderer, the frame goes straight into the window's
  // surface in one pass.
  bool onePass = false;
  OnePassScaler scaler;
  int surfaceWidth = 0, surfaceHeight = 0;
  bool surfaceFresh = false;  // nothing of the picture drawn since it was laid out
  std::uint32_t surfaceColours[256] = {};
  std::uint8_t coloursDac[768] = {};
  std::uint8_t surfaceFrame[screenBytes] = {};
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* frameTexture = nullptr;   // 320 x 200, nearest (linear at a factor of one)
  SDL_Texture* scaledTexture = nullptr;  // whole multiple of it, drawn linear
  int scaledFactor = 0;
  std::uint32_t pixels[screenBytes] = {};
};

}  // namespace velmora
