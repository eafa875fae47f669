/*
 * Measures the world size only when a texture is made, and clears both when the text or font path
 * is empty.
 */
#include "engine/TextRenderer.h"

#include "engine/Engine.h"

namespace engine {

TextureId TextRenderer::Texture(RenderBackend& backend) {
  if (text.empty() || fontPath.empty()) {
    texture_.Release();
    worldSize_ = {};
    return kNoTexture;
  }
  if (texture_.Matches(backend, fontPath, pointSize, text)) return texture_.Id();
  Vec2 px = backend.TextureSize(texture_.Make(backend, fontPath, pointSize, text));
  // A 200 by 50 pixel texture at height 1 measures (4, 1).
  worldSize_ = px.y > 0 ? Vec2{px.x / px.y * height, height} : Vec2{};
  return texture_.Id();
}

void TextRenderer::OnDestroy() { texture_.Drop(GetEngine().Renderer()); }

}  // namespace engine
