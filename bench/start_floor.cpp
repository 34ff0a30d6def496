// The least a program can do to show a frame: SDL's video up, a window of the
// program's default size with the same renderer choice, one cleared frame
// presented (and said so on the standard output, as the program does),
// everything closed again. bench_start times it to that line beside the
// program's own start.
#include <SDL.h>

#include <cstdio>

int main(int, char**) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                                        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  SDL_Renderer* renderer =
      window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC) : nullptr;
  if (window && !renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  int rc = 1;
  if (renderer) {
    SDL_SetRenderDrawColor(renderer, 40, 60, 90, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    std::fputs("first frame shown\n", stdout);
    std::fflush(stdout);
    SDL_DestroyRenderer(renderer);
    rc = 0;
  }
  if (window) SDL_DestroyWindow(window);
  SDL_Quit();
  return rc;
}
