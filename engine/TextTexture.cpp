/*
 * Pairs one texture with the backend and settings it was made for; callers ask Matches first and
 * call Make on a mismatch.
 */
#include "engine/TextTexture.h"

namespace engine {

bool TextTexture::Matches(const RenderBackend& backend, const std::string& font, int size,
                          const std::string& text) const {
  return tex_ != kNoTexture && backend_ == &backend && text_ == text && font_ == font && size_ == size;
}

TextureId TextTexture::Make(RenderBackend& backend, const std::string& font, int size, const std::string& text) {
  // Forgetting the id makes Release skip its call through the old backend pointer, which may no
  // longer be valid.
  if (backend_ != &backend) tex_ = kNoTexture;  // died with its backend
  Release();
  // After a failure the id is kNoTexture, so Matches stays false.
  tex_ = backend.MakeText(font, size, text, Color{1, 1, 1, 1});
  backend_ = &backend;
  text_ = text;
  font_ = font;
  size_ = size;
  return tex_;
}

void TextTexture::Release() {
  if (tex_ != kNoTexture && backend_) backend_->ReleaseTexture(tex_);
  tex_ = kNoTexture;
  backend_ = nullptr;
}

void TextTexture::Drop(const RenderBackend* current) {
  if (current == backend_) Release();
  tex_ = kNoTexture;
  backend_ = nullptr;
}

}  // namespace engine
