// Text sizes in pixels, for a backend that draws no text itself (the null
// backend still lays text out at its real size). The SDL backend's fonts
// implement it; nothing here sees the font library.
#pragma once
#include <memory>
#include <string>

namespace engine {

class TextMeasurer {
 public:
  virtual ~TextMeasurer() = default;
  /// The size of utf8 in this font and point size (the font's line height for
  /// empty text); false, with a warning logged, when the font cannot measure it.
  virtual bool Measure(const std::string& fontPath, int pointSize, const std::string& utf8, int& width,
                       int& height) = 0;
};

/// Measures with the fonts the SDL backend draws with.
std::unique_ptr<TextMeasurer> CreateFontMeasurer();

}  // namespace engine
