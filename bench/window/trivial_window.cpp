// The trivial SDL2 program the window benchmarks compare the game with: the
// same libraries started the same way (video, SDL_image, SDL_ttf, SDL_mixer
// with the audio device), a window of the given size and a renderer chosen as
// the game chooses, then a plain frame (a background and one moving square)
// at 60 frames a second until SIGTERM or the window is closed.
//   kaveli_trivial_window [WIDTH HEIGHT]
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <csignal>
#include <cstdlib>

namespace {
volatile std::sig_atomic_t stop = 0;
void OnTerm(int) { stop = 1; }
}  // namespace

int main(int argc, char** argv) {
  int w = argc > 2 ? std::atoi(argv[1]) : 1080, h = argc > 2 ? std::atoi(argv[2]) : 1920;
  std::signal(SIGTERM, OnTerm);
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return 1;
  IMG_Init(IMG_INIT_PNG);
  TTF_Init();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024);
  SDL_Window* win = SDL_CreateWindow("trivial", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                     SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!win) return 1;
  SDL_Renderer* r = SDL_CreateRenderer(win, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!r) r = SDL_CreateRenderer(win, -1, SDL_RENDERER_SOFTWARE);
  if (!r) return 1;
  for (int frame = 0; !stop; ++frame) {
    Uint64 start = SDL_GetPerformanceCounter();
    SDL_Event e;
    while (SDL_PollEvent(&e))
      if (e.type == SDL_QUIT) stop = 1;
    SDL_SetRenderDrawColor(r, 0x1C, 0x20, 0x35, 255);
    SDL_RenderClear(r);
    SDL_SetRenderDrawColor(r, 0xED, 0xC7, 0x61, 255);
    SDL_Rect sq{(frame * 4) % (w - 100), h / 2, 100, 100};
    SDL_RenderFillRect(r, &sq);
    SDL_RenderPresent(r);
    double spent = static_cast<double>(SDL_GetPerformanceCounter() - start) / SDL_GetPerformanceFrequency();
    if (spent < 1.0 / 60) SDL_Delay(static_cast<Uint32>((1.0 / 60 - spent) * 1000));
  }
  SDL_DestroyRenderer(r);
  SDL_DestroyWindow(win);
  Mix_CloseAudio();
  TTF_Quit();
  IMG_Quit();
  SDL_Quit();
  return 0;
}
