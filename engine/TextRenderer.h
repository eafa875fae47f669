// A line of text drawn in the world like a sprite: centred on its object, its
// height in world units, its width following the text. The texture is made by
// the backend (SDL2_ttf) in white and tinted with the colour, so fades do not
// remake it; it is remade only when the text, font or size change.
#pragma once
#include <string>

#include "engine/Renderers.h"
#include "engine/TextTexture.h"

namespace engine {

/// One line of text; draws nothing while the text is empty or the font is missing.
class TextRenderer : public Renderer {
 public:
  std::string text;
  /// A TrueType font file.
  std::string fontPath;
  /// Size the glyphs are rasterised at; the drawn size follows height.
  int pointSize = 64;
  /// Height of the line in world units at scale 1.
  float height = 1;

  /// The backend texture for the current settings (made on first need); kNoTexture if none.
  TextureId Texture(RenderBackend& backend);
  /// Size in world units at scale 1; (0, 0) before the first draw or without a texture.
  Vec2 WorldSize() const { return worldSize_; }

  void OnDestroy() override;

 private:
  TextTexture texture_;
  Vec2 worldSize_;
};

}  // namespace engine
