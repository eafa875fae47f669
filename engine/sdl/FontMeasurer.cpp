// Text measured with SDL2_ttf, for the null backend.
#include "engine/Log.h"
#include "engine/TextMeasurer.h"
#include "engine/sdl/FontCache.h"

namespace engine {
namespace {

// Keeps its own font cache, so measuring again with the same path and point size reuses the open
// font.
class FontMeasurer final : public TextMeasurer {
 public:
  bool Measure(const std::string& fontPath, int pointSize, const std::string& utf8, int& width,
               int& height) override {
    TTF_Font* font = fonts_.Get(fontPath, pointSize);
    // Here width and height stay untouched, whereas a failed sizing below has already overwritten
    // them.
    if (!font) return false;
    // These two values are the whole result for empty text, which skips the sizing call.
    width = 0;
    height = TTF_FontHeight(font);
    if (!utf8.empty() && TTF_SizeUTF8(font, utf8.c_str(), &width, &height) != 0) {
      Log::Warning("Could not measure text with " + fontPath + ": " + TTF_GetError());
      return false;
    }
    return true;
  }

 private:
  FontCache fonts_;
};

}  // namespace

std::unique_ptr<TextMeasurer> CreateFontMeasurer() { return std::make_unique<FontMeasurer>(); }

}  // namespace engine
