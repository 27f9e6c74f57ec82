#include "machines/window/window_renderer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/dac_to_rgb.h"

namespace velmora {

namespace {
// OpenGL drawn by the CPU (Mesa's llvmpipe, softpipe, swrast: a machine
// without a GPU driver, or Xvfb) spends more on handing work between its
// threads than on the pixels. There the window takes no renderer at all: the
// palette and the scale go in one pass into the window's own pixels, where
// SDL's software renderer took three passes and a format conversion.
bool drawsOnTheCpu(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) return false;
  using GetString = const unsigned char* (*)(unsigned int);
  const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const auto* name = getString ? reinterpret_cast<const char*>(getString(0x1F01)) : nullptr;  // GL_RENDERER
  return name != nullptr &&
         (std::strstr(name, "llvmpipe") || std::strstr(name, "softpipe") || std::strstr(name, "swrast"));
}
}  // namespace

bool WindowRenderer::open(SDL_Window* givenWindow) {
  window = givenWindow;
  renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  const bool named = SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr;
  if (!named && (renderer == nullptr || drawsOnTheCpu(renderer))) {
    if (renderer) SDL_DestroyRenderer(renderer);
    renderer = nullptr;
    // Straight to the X server's shared memory, not through OpenGL again.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    onePass = true;
    return true;
  }
  return renderer != nullptr ? prepareFrameTexture() : openSoftwareRenderer();
}

void WindowRenderer::close() {
  if (scaledTexture) SDL_DestroyTexture(scaledTexture);
  if (frameTexture) SDL_DestroyTexture(frameTexture);
  if (renderer) SDL_DestroyRenderer(renderer);
  scaledTexture = frameTexture = nullptr;
  renderer = nullptr;
}

bool WindowRenderer::openSoftwareRenderer() {
  onePass = false;
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (renderer == nullptr) {
    std::fprintf(stderr, "velmora: cannot draw in the window: %s\n", SDL_GetError());
    return false;
  }
  return prepareFrameTexture();
}

bool WindowRenderer::prepareFrameTexture() {
  frameTexture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                   screenWidth, screenHeight);
  if (frameTexture == nullptr) {
    std::fprintf(stderr, "velmora: cannot draw in the window: %s\n", SDL_GetError());
    return false;
  }
  SDL_SetTextureScaleMode(frameTexture, SDL_ScaleModeNearest);
  return true;
}

bool WindowRenderer::prepareScaler(int factor) {
  if (factor == scaledFactor && scaledTexture != nullptr) return true;
  if (scaledTexture) SDL_DestroyTexture(scaledTexture);
  scaledTexture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                    screenWidth * factor, screenHeight * factor);
  scaledFactor = factor;
  if (scaledTexture == nullptr) return false;
  SDL_SetTextureScaleMode(scaledTexture, SDL_ScaleModeLinear);
  return true;
}

bool WindowRenderer::draw(const std::uint8_t* frame, const std::uint8_t* dac, Captures* screenshot) {
  // A window surface we cannot write in one pass: SDL's own software renderer
  // draws it from now on, starting with this frame.
  if (onePass && !drawToSurface(frame, dac) && !openSoftwareRenderer()) return false;
  if (!onePass) {
    drawWithTextures(frame, dac, screenshot);
    return true;
  }
  // The window's surface keeps its pixels after they are shown.
  if (screenshot) screenshot->saveScreenshot(window, nullptr, frame, dac);
  return true;
}

// One pass into the window's pixels; only what changed is drawn and shown.
// The borders are cleared when the picture is laid out, never per frame.
bool WindowRenderer::drawToSurface(const std::uint8_t* frame, const std::uint8_t* dac) {
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (surface == nullptr || surface->format->BytesPerPixel != 4 ||
      SDL_PIXELLAYOUT(surface->format->format) != SDL_PACKEDLAYOUT_8888)
    return false;
  bool everything = false;
  if (surface->w != surfaceWidth || surface->h != surfaceHeight || surfaceFresh) {
    if (!scaler.layout(surface->w, surface->h)) return false;
    surfaceWidth = surface->w;
    surfaceHeight = surface->h;
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    everything = true;
  }
  surfaceFresh = false;
  bool changed[screenHeight], recoloured[256];
  everything = findRowsToDraw(frame, surfaceFrame, dac, coloursDac, everything, changed, recoloured);
  for (int i = 0; i < 256; ++i)
    if (recoloured[i])
      surfaceColours[i] = SDL_MapRGB(surface->format, dacTo8Bit(dac[i * 3]), dacTo8Bit(dac[i * 3 + 1]),
                                     dacTo8Bit(dac[i * 3 + 2]));
  std::memcpy(coloursDac, dac, sizeof coloursDac);
  std::memcpy(surfaceFrame, frame, screenBytes);

  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
  int first = 0, last = -1;
  scaler.draw(frame, changed, surfaceColours, static_cast<std::uint8_t*>(surface->pixels), surface->pitch,
              first, last);
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  if (everything) return SDL_UpdateWindowSurface(window) == 0;
  if (last < first) return true;
  // The stretches of rows drawn, each copied on its own (a title's band and
  // its line of text are far apart), or all in one where there are many.
  const PictureRect& picture = scaler.picture();
  SDL_Rect stretches[8];
  int count = 0;
  for (int y = first; y <= last; ++y) {
    const ScaleTap& tap = scaler.rowTap(y);
    if (!changed[tap.a] && !changed[tap.b]) continue;
    if (count > 0 && stretches[count - 1].y + stretches[count - 1].h == picture.y + y) {
      ++stretches[count - 1].h;
    } else if (count < 8) {
      stretches[count++] = {picture.x, picture.y + y, picture.width, 1};
    } else {
      count = 1;
      stretches[0] = {picture.x, picture.y + first, picture.width, last - first + 1};
      break;
    }
  }
  return SDL_UpdateWindowSurfaceRects(window, stretches, count) == 0;
}

// Nearest-neighbour to the largest whole multiple that fits, then linear to
// the final 4:3 size. A renderer's pixels are read for a screenshot before
// they are presented, after which they are gone.
void WindowRenderer::drawWithTextures(const std::uint8_t* frame, const std::uint8_t* dac,
                                      Captures* screenshot) {
  std::uint32_t colours[256];
  for (int i = 0; i < 256; ++i)
    colours[i] = 0xFF000000u | (dacTo8Bit(dac[i * 3]) << 16) | (dacTo8Bit(dac[i * 3 + 1]) << 8) |
                 dacTo8Bit(dac[i * 3 + 2]);
  for (std::size_t i = 0; i < screenBytes; ++i) pixels[i] = colours[frame[i]];
  SDL_UpdateTexture(frameTexture, nullptr, pixels, screenWidth * 4);

  int outputWidth, outputHeight;
  SDL_GetRendererOutputSize(renderer, &outputWidth, &outputHeight);
  int width = outputWidth, height = outputWidth * 3 / 4;
  if (height > outputHeight) {
    height = outputHeight;
    width = outputHeight * 4 / 3;
  }
  const SDL_Rect target{(outputWidth - width) / 2, (outputHeight - height) / 2, width, height};
  const int factor = std::max(1, std::min(width / screenWidth, height / screenHeight));

  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  // At a factor of one the nearest pass would only copy the frame.
  SDL_SetTextureScaleMode(frameTexture, factor == 1 ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  if (factor > 1 && SDL_RenderTargetSupported(renderer) && prepareScaler(factor)) {
    SDL_SetRenderTarget(renderer, scaledTexture);
    SDL_RenderCopy(renderer, frameTexture, nullptr, nullptr);
    SDL_SetRenderTarget(renderer, nullptr);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, scaledTexture, nullptr, &target);
  } else {
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, frameTexture, nullptr, &target);
  }
  if (screenshot) screenshot->saveScreenshot(window, renderer, frame, dac);
  SDL_RenderPresent(renderer);
}

}  // namespace velmora
