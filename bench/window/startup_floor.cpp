// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
// The floor for the window's start-up: the least an SDL2 program does to put
// a picture on the screen as escort does (a window of the same size, a
// renderer, a 640 x 400 streaming texture, one present). Stays up until it is
// killed or its window is closed.
#include <SDL.h>

#include <cstdint>
#include <vector>

int main(int, char**) {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        1280, 800, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) return 1;
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
  if (!renderer) return 1;
  SDL_Texture* texture =
      SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, 640, 400);
  if (!texture) return 1;
  // Not black: the watcher waits for the first pixel that is not.
  const std::vector<std::uint32_t> pixels(640 * 400, 0xFF0000AAu);
  SDL_UpdateTexture(texture, nullptr, pixels.data(), 640 * sizeof(std::uint32_t));
  // Drawn again on every event: a present before the window shows is lost.
  SDL_Event event{};
  for (;;) {
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
    if (!SDL_WaitEvent(&event) || event.type == SDL_QUIT) break;
  }
  SDL_Quit();
  return 0;
}
