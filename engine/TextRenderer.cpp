#include "engine/TextRenderer.h"

#include "engine/Engine.h"

namespace engine {

TextureId TextRenderer::Texture(RenderBackend& backend) {
  if (text.empty() || fontPath.empty()) {
    Release();
    worldSize_ = {};
    return kNoTexture;
  }
  if (tex_ != kNoTexture && backend_ == &backend && madeText_ == text && madeFont_ == fontPath &&
      madeSize_ == pointSize)
    return tex_;
  // A texture of another backend died with it (the screen size was changed).
  if (backend_ != &backend) tex_ = kNoTexture;
  Release();
  // White, so the draw tint alone gives the colour and fades stay cheap.
  tex_ = backend.MakeText(fontPath, pointSize, text, Color{1, 1, 1, 1});
  backend_ = &backend;
  madeText_ = text;
  madeFont_ = fontPath;
  madeSize_ = pointSize;
  Vec2 px = backend.TextureSize(tex_);
  worldSize_ = px.y > 0 ? Vec2{px.x / px.y * height, height} : Vec2{};
  return tex_;
}

void TextRenderer::Release() {
  if (tex_ != kNoTexture && backend_) backend_->ReleaseTexture(tex_);
  tex_ = kNoTexture;
  backend_ = nullptr;
}

void TextRenderer::OnDestroy() {
  // The backend may already be gone when the engine shuts down with the scene.
  auto* e = &GetEngine();
  if (e->Renderer() == backend_) Release();
  tex_ = kNoTexture;
  backend_ = nullptr;
}

}  // namespace engine
