// A line of text made into a backend texture: in white, so a draw tint alone
// gives its colour and fades never remake it, and made again only when the text,
// font or size change or another backend draws it (a texture dies with its backend).
#pragma once
#include <string>

#include "engine/RenderBackend.h"

namespace engine {

class TextTexture {
 public:
  /// Made (and not failed) by this backend for these settings.
  bool Matches(const RenderBackend& backend, const std::string& font, int size, const std::string& text) const;
  /// Made again for these settings; kNoTexture when the backend could not.
  TextureId Make(RenderBackend& backend, const std::string& font, int size, const std::string& text);
  TextureId Id() const { return tex_; }
  void Release();
  /// For the owner's destruction: released only while `current` is still the backend
  /// it was made by, since at shutdown that backend may already be gone.
  void Drop(const RenderBackend* current);

 private:
  RenderBackend* backend_ = nullptr;
  TextureId tex_ = kNoTexture;
  std::string text_, font_;
  int size_ = 0;
};

}  // namespace engine
