/*
 * Loads an image, converts it to four bytes a pixel in R, G, B, A order, and copies out one pixel
 * or the whole picture. Failures return false and leave the outputs untouched.
 */
#include <SDL_image.h>

#include <cstring>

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
    // Rows are pitch bytes apart, which can exceed width * 4. With a pitch of 16, pixel (2, 1)
    // starts at byte 24.
    const Uint8* p = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch + x * 4;
    out = {p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, p[3] / 255.f};
  }
  SDL_FreeSurface(rgba);
  return inside;
}

bool ReadPNG(const std::string& path, int& width, int& height, std::vector<std::uint8_t>& rgba) {
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (!loaded) return false;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!s) return false;
  width = s->w;
  height = s->h;
  rgba.resize(static_cast<size_t>(width) * height * 4);
  // Copied row by row to drop any padding; a 3 by 2 image fills exactly 24 bytes.
  for (int y = 0; y < height; ++y)
    std::memcpy(&rgba[static_cast<size_t>(y) * width * 4], static_cast<const Uint8*>(s->pixels) + y * s->pitch,
                static_cast<size_t>(width) * 4);
  SDL_FreeSurface(s);
  return true;
}

}  // namespace engine
