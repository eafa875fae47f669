// The SDL drawing backend, in a window or on an offscreen software surface.
// Private to engine/ (.cpp files only): it includes SDL headers. Everyone else
// uses CreateWindowBackend / CreateOffscreenBackend from engine/RenderBackend.h.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/RenderBackend.h"
#include "engine/ShapeRaster.h"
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
  void FillScreen(const ShapeDesc& gradient) override;
  void DrawTriangles(TextureId tex, const Vertex2D* verts, int vertexCount, const int* indices,
                     int indexCount) override;
  void BeginBloom() override;
  void EndBloom() override;
  void EndFrame() override;
  bool SavePNG(const std::string& path) override;
  TextureId LoadImage(const std::string& pngPath) override;
  TextureId MakeShape(const ShapeDesc& desc) override;
  TextureId MakeText(const std::string& fontPath, int pointSize, const std::string& utf8, Color c) override;
  void ReleaseTexture(TextureId tex) override;
  Vec2 TextureSize(TextureId tex) const override;
  bool PollEvent(PlatformEvent& out) override;
  bool IsHeadless() const override { return window_ == nullptr; }
  WindowPlacement GetWindowPlacement() const override;
  void SetWindowPlacement(const WindowPlacement& p) override;
  bool SetFullscreen(bool on) override;
  bool SetClipboardText(const std::string& text) override;
  bool ClipboardText(std::string& out) const override;
  bool IsFullscreen() const override;
  bool FillsItsWindow() const override;
  void FitToWindow() override;

 private:
  /// The window's size as the window system has it (X11 only); false when unknown.
  bool RealWindowSize(int& width, int& height) const;
  SdlRenderBackend() = default;
  bool Setup();  // shared part of both openers: blend mode, the white texture
  SDL_Texture* Upload(SDL_Surface* surface);
  /// Layout of render targets: the software renderer's fast one, else plain RGBA.
  Uint32 TargetFormat() const;
  SDL_Texture* TextureOf(TextureId tex) const;
  bool EnsureFrameTarget();
  bool Translate(const SDL_Event& e, PlatformEvent& out) const;
  /// A plain colour blended straight onto the offscreen image.
  void BlendFillOnSurface(SDL_Rect rect, SDL_Color c);
  SDL_Texture* BakedQuad(TextureId tex, Vec2 centerPx, Vec2 sizePx, float rotation, Color tint, SDL_Rect& dst);
  SDL_Texture* Bake(TextureId tex, int w, int h, SDL_Color tint);
  SDL_Texture* BakeByRenderer(TextureId tex, int w, int h, float rotation, int flip, SDL_Color tint, int& outW,
                              int& outH);
  void ForgetUnusedBakes();
  void RecordQuad(TextureId tex, Vec2 centerPx, Vec2 sizePx, float rotation, Color tint);
  void RecordMesh(TextureId tex, const Vertex2D* verts, int vertexCount, const int* indices, int indexCount);
  bool EnsureBloomTargets(int w, int h);
  void AddGlowToSurface(int w, int h);
  // The glow on the GPU (SdlRenderBackend_GpuGlow.cpp), for accelerated windows.
  bool SetUpGpuGlow();
  void NoteMeanColour(TextureId tex, SDL_Surface* s);
  Color MeanColour(TextureId tex) const;
  /// How a draw of this colour writes the frame's glow mask.
  SDL_BlendMode MaskBlend(Color drawn) const;
  Color MeshColour(TextureId tex, const Vertex2D* verts, int vertexCount) const;
  bool EnsureGlowChain(int w, int h);
  void MakeFrameOpaque();
  void EndBloomOnGpu(int w, int h);
  Vec2 WindowToDrawable(float x, float y) const;

  bool videoStarted_ = false;
  SDL_Window* window_ = nullptr;
  SDL_Surface* surface_ = nullptr;  // offscreen: the image the software renderer draws on
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* frame_ = nullptr;    // window: the frame is drawn here so it can be read back
  SDL_Texture* white_ = nullptr;    // stands in for kNoTexture in DrawQuad
  TextureTable table_;
  std::unordered_set<std::string> missingImages_;
  std::unordered_map<std::string, TextureId> images_;
  std::unordered_map<ShapeKey, TextureId, ShapeKeyHash> shapes_;
  // FillScreen's gradients at the screen's size; a few, as each camera sees its own part.
  struct ScreenFill {
    ShapeKey key;
    SDL_Texture* texture = nullptr;
    long long lastUsed = 0;
  };
  std::vector<ScreenFill> screenFills_;

  // The software renderer stretches, turns and tints a texture per pixel on
  // every draw; a quad drawn the same way two frames running is instead made
  // once at its size, turn and colour and then copied as it is.
  struct BakeKey {
    TextureId tex;
    int w, h;
    std::uint32_t tint;
    std::uint32_t angleBits;  // the turn, bit for bit
    int flip;
    bool operator==(const BakeKey&) const = default;
  };
  struct BakeKeyHash {
    size_t operator()(const BakeKey& k) const {
      // Mixed in 64 bits: size_t has only 32 in the browser build.
      std::uint64_t h = (static_cast<std::uint64_t>(k.tex) * 1000003u) ^ (static_cast<std::uint64_t>(k.w) << 40) ^
                        (static_cast<std::uint64_t>(k.h) << 20) ^ k.tint ^
                        (static_cast<std::uint64_t>(k.angleBits) * 0x9E3779B97F4A7C15ull) ^
                        static_cast<std::uint64_t>(k.flip);
      return static_cast<size_t>(h ^ (h >> 32));
    }
  };
  struct Baked {
    SDL_Texture* texture;
    long long lastUsed;
    int w, h;  // larger than the quad when it is turned
  };
  // Bloom (SdlRenderBackend_Bloom.cpp): the camera's draws kept in order, the
  // small target they are drawn again into, and the glow worked out from it.
  struct RecordedQuad {
    TextureId tex;
    Vec2 center, size;
    float rotation;
    Color tint;
  };
  struct RecordedMesh {
    TextureId tex;
    int firstVertex, vertexCount, firstIndex, indexCount;
  };
  struct Recorded {
    bool mesh;
    int index;
  };
  bool recording_ = false;
  bool replaying_ = false;
  bool bloomFailed_ = false;
  std::vector<Recorded> recordedOrder_;
  std::vector<RecordedQuad> recordedQuads_;
  std::vector<RecordedMesh> recordedMeshes_;
  std::vector<Vertex2D> recordedVerts_, smallVerts_;
  std::vector<int> recordedIndices_;
  SDL_Texture* bloomSource_ = nullptr;  // the small render target
  SDL_Texture* bloomGlow_ = nullptr;    // window: the glow, added stretched
  int bloomW_ = 0, bloomH_ = 0;
  std::vector<std::uint8_t> bloomPixels_;
  std::vector<float> glowA_, glowB_, glowRow_;
  std::vector<bool> glowRowLit_;
  std::vector<std::uint8_t> glowSpan_;
  // The GPU glow: on when the renderer blends as it needs; its blur targets; the
  // mean colour of each texture's opaque pixels, which says how bright a draw is.
  bool gpuGlow_ = false;
  SDL_BlendMode brightBlend_ = SDL_BLENDMODE_BLEND, glowAddBlend_ = SDL_BLENDMODE_ADD,
                alphaOnlyBlend_ = SDL_BLENDMODE_NONE;
  SDL_Texture* glowHalf_ = nullptr;
  SDL_Texture* glowQuarter_ = nullptr;
  std::unordered_map<TextureId, Color> meanColour_;

  bool software_ = false;
  long long frameNumber_ = 0;
  std::unordered_map<TextureId, ShapeDesc> shapeOf_;
  std::unordered_set<TextureId> roundImages_;  // images that look the same turned
  std::unordered_map<BakeKey, Baked, BakeKeyHash> baked_;
  std::unordered_set<BakeKey, BakeKeyHash> askedBefore_, askedNow_;
  FontCache fonts_;
  std::vector<SDL_Vertex> scratch_;
  std::vector<std::uint8_t> fillAdd_;
};

}  // namespace engine
