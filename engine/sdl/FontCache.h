// Open SDL2_ttf fonts by file and point size. Private to engine/ (.cpp files only):
// it includes SDL headers. Initialises SDL2_ttf on first use and quits it with the cache.
#pragma once
#include <SDL_ttf.h>

#include <map>
#include <string>
#include <utility>

namespace engine {

/// Fonts opened on demand and closed with the cache.
class FontCache {
 public:
  FontCache() = default;
  FontCache(const FontCache&) = delete;
  FontCache& operator=(const FontCache&) = delete;
  ~FontCache();

  /// The font, or nullptr with one warning per file and size if it cannot be opened.
  TTF_Font* Get(const std::string& path, int pointSize);

 private:
  bool ttfReady_ = false;
  std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
};

}  // namespace engine
