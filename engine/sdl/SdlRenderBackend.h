// The SDL drawing backend, in a window or on an offscreen software surface.
// Private to engine/ (.cpp files only): it includes SDL headers. Everyone else
// uses CreateWindowBackend / CreateOffscreenBackend from engine/RenderBackend.h.
#pragma once
#include <SDL.h>

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/RenderBackend.h"
#include "engine/TextureTable.h"
#include "engine/sdl/FontCache.h"

namespace engine {

/// RenderBackend on SDL's 2D renderer.
class SdlRenderBackend final : public RenderBackend {
 public:
  static std::unique_ptr<SdlRenderBackend> OpenWindow(int width, int height, const std::string& title);
  static std::unique_ptr<SdlRenderBackend> OpenOffscreen(int width, int height);
  ~SdlRenderBackend() override;

  int Width() const override;
  int Height() const override;
  void BeginFrame(Color clear) override;
  void DrawQuad(TextureId tex, Vec2 centerPx, Vec2 sizePx, float rotationDegCounterClockwise, Color tint) override;
  void DrawTriangles(TextureId tex, const Vertex2D* verts, int vertexCount, const int* indices,
                     int indexCount) override;
  void EndFrame() override;
  bool SavePNG(const std::string& path) override;
  TextureId LoadImage(const std::string& pngPath) override;
  TextureId MakeShape(const ShapeDesc& desc) override;
  TextureId MakeText(const std::string& fontPath, int pointSize, const std::string& utf8, Color c) override;
  void ReleaseTexture(TextureId tex) override;
  Vec2 TextureSize(TextureId tex) const override;
  bool PollEvent(PlatformEvent& out) override;
  bool IsHeadless() const override { return window_ == nullptr; }

 private:
  SdlRenderBackend() = default;
  bool Setup();  // shared part of both openers: blend mode, the white texture
  SDL_Texture* Upload(SDL_Surface* surface);
  SDL_Texture* TextureOf(TextureId tex) const;
  bool EnsureFrameTarget();
  bool Translate(const SDL_Event& e, PlatformEvent& out) const;
  Vec2 WindowToDrawable(float x, float y) const;

  bool videoStarted_ = false;
  SDL_Window* window_ = nullptr;
  SDL_Surface* surface_ = nullptr;  // offscreen: the image the software renderer draws on
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* frame_ = nullptr;    // window: the frame is drawn here so it can be read back
  SDL_Texture* white_ = nullptr;    // stands in for kNoTexture in DrawQuad
  TextureTable table_;
  std::unordered_set<std::string> missingImages_;
  FontCache fonts_;
  std::vector<SDL_Vertex> scratch_;
};

}  // namespace engine
