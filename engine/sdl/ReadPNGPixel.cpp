#include <SDL_image.h>

#include "engine/RenderBackend.h"

namespace engine {

bool ReadPNGPixel(const std::string& path, int x, int y, Color& out) {
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (!loaded) return false;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) return false;
  bool inside = x >= 0 && y >= 0 && x < rgba->w && y < rgba->h;
  if (inside) {
    const Uint8* p = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch + x * 4;
    out = {p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, p[3] / 255.f};
  }
  SDL_FreeSurface(rgba);
  return inside;
}

}  // namespace engine
