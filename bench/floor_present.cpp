// The floor for the window's CPU figures: the least a window can do to show a
// 320 x 200 frame that changes at every 70 Hz refresh. Each frame goes
// through a palette and a whole-number scale (nearest, rows to 4:3) straight
// into the window's pixels in one pass, and the whole picture is shown.
//
//     velmora-floor WIDTH HEIGHT
#include <SDL2/SDL.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "floor_pass.h"

namespace {
constexpr int frameWidth = velmora::bench::FloorPass::frameWidth,
              frameHeight = velmora::bench::FloorPass::frameHeight;
constexpr auto refresh = std::chrono::nanoseconds(14268170);  // 70.086 Hz
}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: velmora-floor WIDTH HEIGHT\n", stderr);
    return 2;
  }
  const int width = std::atoi(argv[1]), height = std::atoi(argv[2]);
  if (width < frameWidth || height < frameHeight || width > 8192 || height > 8192) return 2;
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window =
      SDL_CreateWindow("Velmora floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, 0);
  SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
  if (surface == nullptr || surface->format->BytesPerPixel != 4) return 1;

  static std::uint8_t frame[frameWidth * frameHeight];
  std::uint32_t colours[256];
  for (int i = 0; i < 256; ++i) colours[i] = SDL_MapRGB(surface->format, i, 255 - i, i / 2);
  static velmora::bench::FloorPass pass;
  if (!pass.layout(surface->w, surface->h)) return 1;

  auto next = std::chrono::steady_clock::now();
  for (std::uint32_t tick = 0;; ++tick) {
    SDL_Event event;
    while (SDL_PollEvent(&event))
      if (event.type == SDL_QUIT) return 0;
    for (int i = 0; i < frameWidth * frameHeight; ++i) frame[i] = static_cast<std::uint8_t>(i * 7 + tick);
    if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
    pass.draw(frame, colours, static_cast<std::uint8_t*>(surface->pixels), surface->pitch);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    SDL_UpdateWindowSurface(window);
    next += refresh;
    std::this_thread::sleep_until(next);
  }
}
