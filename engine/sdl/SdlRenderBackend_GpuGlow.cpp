// The bloom of an accelerated window, all on the GPU (nothing is read back):
// - while the camera draws, each draw also writes into the frame's alpha how
//   much glow its pixels take: dark draws (the board, walls) all of it, bright
//   ones (pegs, rope, text) none, so a peg keeps its own colour to its edge;
// - at its end the camera's draws are drawn again into a small target, each
//   tinted by how bright it is (its colour times its texture's mean colour),
//   which keeps only the bright part;
// - that is blurred by copies to a half and a quarter of its size and back up,
//   all with linear filtering, and added onto the frame weighted by the frame's
//   alpha; the frame's alpha is then made opaque again.
// The software renderer (offscreen or in a window) works the glow out by the
// CPU instead (SdlRenderBackend_Bloom.cpp).
#include <algorithm>
#include <cstdint>

#include "engine/Log.h"
#include "engine/sdl/SdlRenderBackend.h"

namespace engine {
namespace {

// As the CPU path: brightness (0..1) where glowing starts and where it is full,
// how much of the blurred bright part is added back, and the brightness up to
// which a pixel takes the glow (the CPU path's mask is half at about 107 of 255).
constexpr float kThresholdLow = 0.6f;
constexpr float kThresholdHigh = 0.95f;
constexpr float kStrength = 0.45f;
constexpr float kTakesGlowBelow = 107.f / 255.f;

float Luminance(Color c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

float Smoothstep(float a, float b, float x) {
  float t = std::clamp((x - a) / (b - a), 0.f, 1.f);
  return t * t * (3 - 2 * t);
}

Color Times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

}  // namespace

bool SdlRenderBackend::SetUpGpuGlow() {
  // Colour blended as usual; alpha only ever loses cover: a bright draw leaves no glow under it.
  brightBlend_ = SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                            SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ZERO,
                                            SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
  // The glow added where the frame's alpha lets it.
  glowAddBlend_ = SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_DST_ALPHA, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD,
                                             SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD);
  // Colour kept, alpha set to the fill's (opaque).
  alphaOnlyBlend_ = SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD,
                                               SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ZERO, SDL_BLENDOPERATION_ADD);
  bool ok = SDL_SetTextureBlendMode(white_, brightBlend_) == 0 && SDL_SetTextureBlendMode(white_, glowAddBlend_) == 0 &&
            SDL_SetRenderDrawBlendMode(renderer_, alphaOnlyBlend_) == 0 &&
            SDL_SetRenderDrawBlendMode(renderer_, brightBlend_) == 0;
  SDL_SetTextureBlendMode(white_, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  return ok;
}

void SdlRenderBackend::NoteMeanColour(TextureId tex, SDL_Surface* s) {
  if (!gpuGlow_ || tex == kNoTexture || !s) return;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  if (!rgba) return;
  double sum[3] = {0, 0, 0}, cover = 0;
  for (int y = 0; y < rgba->h; ++y) {
    const auto* p = static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch;
    for (int x = 0; x < rgba->w; ++x, p += 4) {
      for (int c = 0; c < 3; ++c) sum[c] += p[c] * static_cast<double>(p[3]);
      cover += p[3];
    }
  }
  SDL_FreeSurface(rgba);
  if (cover > 0)
    meanColour_[tex] = {static_cast<float>(sum[0] / cover / 255), static_cast<float>(sum[1] / cover / 255),
                        static_cast<float>(sum[2] / cover / 255), 1};
}

Color SdlRenderBackend::MeanColour(TextureId tex) const {
  auto it = meanColour_.find(tex);
  return it == meanColour_.end() ? Color{} : it->second;
}

SDL_BlendMode SdlRenderBackend::MaskBlend(Color drawn) const {
  return Luminance(drawn) < kTakesGlowBelow ? SDL_BLENDMODE_BLEND : brightBlend_;
}

Color SdlRenderBackend::MeshColour(TextureId tex, const Vertex2D* verts, int vertexCount) const {
  Color sum{0, 0, 0, 0};
  for (int i = 0; i < vertexCount; ++i) {
    sum.r += verts[i].color.r;
    sum.g += verts[i].color.g;
    sum.b += verts[i].color.b;
    sum.a += verts[i].color.a;
  }
  const float n = vertexCount > 0 ? 1.f / vertexCount : 0.f;
  return Times({sum.r * n, sum.g * n, sum.b * n, sum.a * n}, MeanColour(tex));
}

bool SdlRenderBackend::EnsureGlowChain(int w, int h) {
  const int hw = std::max(1, w / 2), hh = std::max(1, h / 2), qw = std::max(1, w / 4), qh = std::max(1, h / 4);
  if (bloomSource_ && glowHalf_ && glowQuarter_ && bloomW_ == w && bloomH_ == h) return true;
  for (SDL_Texture** t : {&bloomSource_, &glowHalf_, &glowQuarter_})
    if (*t) SDL_DestroyTexture(*t);
  bloomSource_ = SDL_CreateTexture(renderer_, TargetFormat(), SDL_TEXTUREACCESS_TARGET, w, h);
  glowHalf_ = SDL_CreateTexture(renderer_, TargetFormat(), SDL_TEXTUREACCESS_TARGET, hw, hh);
  glowQuarter_ = SDL_CreateTexture(renderer_, TargetFormat(), SDL_TEXTUREACCESS_TARGET, qw, qh);
  bloomW_ = w;
  bloomH_ = h;
  if (!bloomSource_ || !glowHalf_ || !glowQuarter_) {
    if (!bloomFailed_) Log::Warning(std::string("Bloom is off: no render target: ") + SDL_GetError());
    bloomFailed_ = true;
    return false;
  }
  for (SDL_Texture* t : {bloomSource_, glowHalf_, glowQuarter_}) {
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);  // copies down and up replace what was there
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  }
  return true;
}

void SdlRenderBackend::MakeFrameOpaque() {
  SDL_SetRenderDrawBlendMode(renderer_, alphaOnlyBlend_);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderFillRect(renderer_, nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void SdlRenderBackend::EndBloomOnGpu(int w, int h) {
  const int screenWidth = Width();  // the frame's: a render target's own size once it is set
  SDL_Texture* frameTarget = SDL_GetRenderTarget(renderer_);
  if (!EnsureGlowChain(w, h) || SDL_SetRenderTarget(renderer_, bloomSource_) != 0) {
    SDL_SetRenderTarget(renderer_, frameTarget);
    MakeFrameOpaque();
    return;
  }
  // The bright part, small: each draw again, darkened by how far it is from glowing.
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
  SDL_RenderClear(renderer_);
  const float s = static_cast<float>(w) / screenWidth;
  auto weighted = [](Color c, Color drawn) {
    float k = Smoothstep(kThresholdLow, kThresholdHigh, Luminance(drawn));
    return Color{c.r * k, c.g * k, c.b * k, c.a};
  };
  replaying_ = true;
  for (const Recorded& r : recordedOrder_) {
    if (!r.mesh) {
      const RecordedQuad& q = recordedQuads_[r.index];
      DrawQuad(q.tex, q.center * s, q.size * s, q.rotation, weighted(q.tint, Times(q.tint, MeanColour(q.tex))));
    } else {
      const RecordedMesh& m = recordedMeshes_[r.index];
      smallVerts_.assign(recordedVerts_.begin() + m.firstVertex, recordedVerts_.begin() + m.firstVertex + m.vertexCount);
      const Color texture = MeanColour(m.tex);
      for (Vertex2D& v : smallVerts_) {
        v.pos = v.pos * s;
        v.color = weighted(v.color, Times(v.color, texture));
      }
      DrawTriangles(m.tex, smallVerts_.data(), m.vertexCount, m.indexCount ? &recordedIndices_[m.firstIndex] : nullptr,
                    m.indexCount);
    }
  }
  replaying_ = false;
  // Blurred by halving twice and doubling back, each copy filtered linearly.
  SDL_SetRenderTarget(renderer_, glowHalf_);
  SDL_RenderCopy(renderer_, bloomSource_, nullptr, nullptr);
  SDL_SetRenderTarget(renderer_, glowQuarter_);
  SDL_RenderCopy(renderer_, glowHalf_, nullptr, nullptr);
  SDL_SetRenderTarget(renderer_, glowHalf_);
  SDL_RenderCopy(renderer_, glowQuarter_, nullptr, nullptr);
  SDL_SetRenderTarget(renderer_, bloomSource_);
  SDL_RenderCopy(renderer_, glowHalf_, nullptr, nullptr);
  // Added onto the frame where its alpha lets it, then the frame made opaque again.
  SDL_SetRenderTarget(renderer_, frameTarget);
  const Uint8 strength = static_cast<Uint8>(kStrength * 255.f + 0.5f);
  SDL_SetTextureColorMod(bloomSource_, strength, strength, strength);
  SDL_SetTextureBlendMode(bloomSource_, glowAddBlend_);
  SDL_RenderCopy(renderer_, bloomSource_, nullptr, nullptr);
  SDL_SetTextureBlendMode(bloomSource_, SDL_BLENDMODE_NONE);
  SDL_SetTextureColorMod(bloomSource_, 255, 255, 255);
  MakeFrameOpaque();
}

}  // namespace engine
