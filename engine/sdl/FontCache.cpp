/*
 * Looks fonts up by path and size and starts the font library on the first miss. The outcome of
 * each open is stored, failures included, so a bad font is not retried.
 */
#include "engine/sdl/FontCache.h"

#include "engine/Log.h"

namespace engine {

FontCache::~FontCache() {
  // Fonts must be closed before TTF_Quit shuts the library down.
  for (auto& [key, font] : fonts_)
    if (font) TTF_CloseFont(font);
  fonts_.clear();
  if (ttfReady_) TTF_Quit();
}

TTF_Font* FontCache::Get(const std::string& path, int pointSize) {
  auto key = std::make_pair(path, pointSize);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second;
  if (!ttfReady_) {
    // TTF_Init counts its callers, so each cache pairs its own init and quit.
    if (TTF_Init() != 0) {
      // Nothing is stored here, so a later call tries the start again.
      Log::Warning(std::string("Could not start the font library: ") + TTF_GetError());
      return nullptr;
    }
    ttfReady_ = true;
  }
  TTF_Font* font = pointSize > 0 ? TTF_OpenFont(path.c_str(), pointSize) : nullptr;
  if (!font) Log::Warning("Could not open font " + path + " at size " + std::to_string(pointSize) + ": " + TTF_GetError());
  fonts_[key] = font;
  return font;
}

}  // namespace engine
