// The bloom post-process of the SDL backend. While a camera with bloom draws,
// every quad and mesh it sends is kept; at its end they are drawn again into a
// small render target (an eighth of the screen on each side). An accelerated
// window does the rest on the GPU (SdlRenderBackend_GpuGlow.cpp). The software
// renderer reads the small image back, keeps its bright part, blurs it and adds
// the glow onto the frame by the CPU: straight into the image where it has one
// (offscreen, only where there is glow), or as a stretched texture with
// additive blending.
#include <algorithm>
#include <cmath>
#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/Log.h"
#include "engine/sdl/SdlRenderBackend.h"

namespace engine {
namespace {

// The glow is worked out at this fraction of the screen's size on each side.
constexpr int kDownscale = 8;
// Brightness (0..1) where glowing starts and where it is full.
constexpr float kThresholdLow = 0.6f;
constexpr float kThresholdHigh = 0.95f;
// How much of the blurred bright part is added back.
constexpr float kStrength = 0.45f;
// A pixel takes the whole glow up to a brightness (0..255) of about 85 (the board,
// the walls) and none from kMaskNone on (the pegs, the first peg's coral among
// them): share = (kMaskNone - brightness) * kMaskSlope / 256.
constexpr int kMaskNone = 128;
constexpr int kMaskSlope = 6;
// Box blurs of this radius, twice each way (close to a Gaussian).
constexpr int kBlurRadius = 2;

float Smoothstep(float a, float b, float x) {
  float t = std::clamp((x - a) / (b - a), 0.f, 1.f);
  return t * t * (3 - 2 * t);
}

// One pass of a box blur along rows (step 1) or columns (step = width), with
// nothing beyond the edges; three floats per pixel.
void BoxBlur(const std::vector<float>& in, std::vector<float>& out, int w, int h, bool rows) {
  out.assign(in.size(), 0.f);
  const int lines = rows ? h : w, length = rows ? w : h;
  const int stride = rows ? 3 : 3 * w, lineStep = rows ? 3 * w : 3;
  const float norm = 1.f / (2 * kBlurRadius + 1);
  for (int l = 0; l < lines; ++l) {
    const float* src = in.data() + static_cast<size_t>(l) * lineStep;
    float* dst = out.data() + static_cast<size_t>(l) * lineStep;
    float sum[3] = {0, 0, 0};
    for (int i = 0; i < std::min(kBlurRadius, length); ++i)
      for (int c = 0; c < 3; ++c) sum[c] += src[static_cast<size_t>(i) * stride + c];
    for (int i = 0; i < length; ++i) {
      int add = i + kBlurRadius, drop = i - kBlurRadius - 1;
      for (int c = 0; c < 3; ++c) {
        if (add < length) sum[c] += src[static_cast<size_t>(add) * stride + c];
        if (drop >= 0) sum[c] -= src[static_cast<size_t>(drop) * stride + c];
        dst[static_cast<size_t>(i) * stride + c] = std::max(0.f, sum[c] * norm);
      }
    }
  }
}

}  // namespace

void SdlRenderBackend::BeginBloom() {
  // The GPU glow's mask lives in the frame's alpha: all of it glows to begin with.
  if (gpuGlow_) MakeFrameOpaque();
  recording_ = true;
  recordedQuads_.clear();
  recordedMeshes_.clear();
  recordedVerts_.clear();
  recordedIndices_.clear();
  recordedOrder_.clear();
}

void SdlRenderBackend::RecordQuad(TextureId tex, Vec2 centerPx, Vec2 sizePx, float rotation, Color tint) {
  recordedOrder_.push_back({false, static_cast<int>(recordedQuads_.size())});
  recordedQuads_.push_back({tex, centerPx, sizePx, rotation, tint});
}

void SdlRenderBackend::RecordMesh(TextureId tex, const Vertex2D* verts, int vertexCount, const int* indices,
                                  int indexCount) {
  recordedOrder_.push_back({true, static_cast<int>(recordedMeshes_.size())});
  recordedMeshes_.push_back({tex, static_cast<int>(recordedVerts_.size()), vertexCount,
                             static_cast<int>(recordedIndices_.size()), indices ? indexCount : 0});
  recordedVerts_.insert(recordedVerts_.end(), verts, verts + vertexCount);
  if (indices) recordedIndices_.insert(recordedIndices_.end(), indices, indices + indexCount);
}

bool SdlRenderBackend::EnsureBloomTargets(int w, int h) {
  if (bloomSource_ && bloomW_ == w && bloomH_ == h) return true;
  if (bloomSource_) SDL_DestroyTexture(bloomSource_);
  if (bloomGlow_) SDL_DestroyTexture(bloomGlow_);
  bloomSource_ = SDL_CreateTexture(renderer_, TargetFormat(), SDL_TEXTUREACCESS_TARGET, w, h);
  bloomGlow_ = nullptr;
  if (!surface_) {
    bloomGlow_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, w, h);
    if (bloomGlow_) {
      SDL_SetTextureBlendMode(bloomGlow_, SDL_BLENDMODE_ADD);
      SDL_SetTextureScaleMode(bloomGlow_, SDL_ScaleModeLinear);
    }
  }
  bloomW_ = w;
  bloomH_ = h;
  if (!bloomSource_ || (!surface_ && !bloomGlow_)) {
    if (!bloomFailed_) Log::Warning(std::string("Bloom is off: no render target: ") + SDL_GetError());
    bloomFailed_ = true;
    return false;
  }
  SDL_SetTextureBlendMode(bloomSource_, SDL_BLENDMODE_BLEND);
  return true;
}

void SdlRenderBackend::EndBloom() {
  if (!recording_) return;
  recording_ = false;
  const int W = Width(), H = Height();
  const int w = std::max(1, (W + kDownscale - 1) / kDownscale), h = std::max(1, (H + kDownscale - 1) / kDownscale);
  if (gpuGlow_) {
    EndBloomOnGpu(w, h);
    return;
  }
  SDL_Texture* frameTarget = SDL_GetRenderTarget(renderer_);
  if (!EnsureBloomTargets(w, h) || SDL_SetRenderTarget(renderer_, bloomSource_) != 0) return;

  // The camera's draws again, small, on transparent black.
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
  SDL_RenderClear(renderer_);
  const float s = static_cast<float>(w) / W;
  replaying_ = true;
  for (const Recorded& r : recordedOrder_) {
    if (!r.mesh) {
      const RecordedQuad& q = recordedQuads_[r.index];
      DrawQuad(q.tex, q.center * s, q.size * s, q.rotation, q.tint);
    } else {
      const RecordedMesh& m = recordedMeshes_[r.index];
      smallVerts_.assign(recordedVerts_.begin() + m.firstVertex, recordedVerts_.begin() + m.firstVertex + m.vertexCount);
      for (Vertex2D& v : smallVerts_) v.pos = v.pos * s;
      DrawTriangles(m.tex, smallVerts_.data(), m.vertexCount, m.indexCount ? &recordedIndices_[m.firstIndex] : nullptr,
                    m.indexCount);
    }
  }
  replaying_ = false;
  bloomPixels_.resize(static_cast<size_t>(w) * h * 4);
  bool read = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, bloomPixels_.data(), w * 4) == 0;
  SDL_SetRenderTarget(renderer_, frameTarget);
  if (!read) return;

  // The bright part: colour times how far its brightness is past the threshold.
  glowA_.assign(static_cast<size_t>(w) * h * 3, 0.f);
  for (size_t i = 0, n = static_cast<size_t>(w) * h; i < n; ++i) {
    const std::uint8_t* p = &bloomPixels_[i * 4];
    float r = p[0] / 255.f, g = p[1] / 255.f, b = p[2] / 255.f;
    float weight = Smoothstep(kThresholdLow, kThresholdHigh, 0.2126f * r + 0.7152f * g + 0.0722f * b);
    glowA_[i * 3] = r * weight;
    glowA_[i * 3 + 1] = g * weight;
    glowA_[i * 3 + 2] = b * weight;
  }
  BoxBlur(glowA_, glowB_, w, h, true);
  BoxBlur(glowB_, glowA_, w, h, true);
  BoxBlur(glowA_, glowB_, w, h, false);
  BoxBlur(glowB_, glowA_, w, h, false);
  const float scale = 255.f * kStrength;
  for (float& v : glowA_) v *= scale;

  if (surface_) {
    AddGlowToSurface(w, h);
  } else {
    for (size_t i = 0, n = static_cast<size_t>(w) * h; i < n; ++i) {
      for (int c = 0; c < 3; ++c) bloomPixels_[i * 4 + c] = static_cast<std::uint8_t>(std::min(255.f, glowA_[i * 3 + c]));
      bloomPixels_[i * 4 + 3] = 255;
    }
    SDL_UpdateTexture(bloomGlow_, nullptr, bloomPixels_.data(), w * 4);
    SDL_RenderCopy(renderer_, bloomGlow_, nullptr, nullptr);
  }
}

namespace {

// Adds a row of glow (one pixel each, laid out as the image's pixels) onto n
// pixels, each taking a share of it by its own brightness, so that the glow lies
// round bright things and a peg keeps its own colour to its very edge.
// `weights` are the brightness weights (54, 183, 19 of 256) by byte in a pixel.
void AddMaskedGlow(std::uint8_t* p, const std::uint8_t* glow, int n, const std::uint16_t weights[4]) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i w = _mm_set_epi16(static_cast<short>(weights[3]), static_cast<short>(weights[2]),
                                  static_cast<short>(weights[1]), static_cast<short>(weights[0]),
                                  static_cast<short>(weights[3]), static_cast<short>(weights[2]),
                                  static_cast<short>(weights[1]), static_cast<short>(weights[0]));
  const __m128i none = _mm_set1_epi16(kMaskNone), slope = _mm_set1_epi16(kMaskSlope), whole = _mm_set1_epi16(256);
  // The share for two pixels, spread over their four channels each.
  auto share = [&](__m128i px16) {
    __m128i s = _mm_madd_epi16(px16, w);
    s = _mm_add_epi32(s, _mm_shuffle_epi32(s, _MM_SHUFFLE(2, 3, 0, 1)));
    s = _mm_srli_epi32(s, 8);
    s = _mm_or_si128(s, _mm_slli_epi32(s, 16));
    __m128i m = _mm_mullo_epi16(_mm_sub_epi16(none, s), slope);
    return _mm_min_epi16(_mm_max_epi16(m, zero), whole);
  };
  for (; i + 4 <= n; i += 4) {
    __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i * 4));
    __m128i g = _mm_loadu_si128(reinterpret_cast<const __m128i*>(glow + i * 4));
    __m128i lo = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(g, zero), share(_mm_unpacklo_epi8(d, zero))), 8);
    __m128i hi = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(g, zero), share(_mm_unpackhi_epi8(d, zero))), 8);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i * 4), _mm_adds_epu8(d, _mm_packus_epi16(lo, hi)));
  }
#endif
  for (; i < n; ++i) {
    std::uint8_t* q = p + i * 4;
    const std::uint8_t* g = glow + i * 4;
    int lum = static_cast<int>((weights[0] * q[0] + weights[1] * q[1] + weights[2] * q[2] + weights[3] * q[3]) >> 8);
    const unsigned m = static_cast<unsigned>(std::clamp((kMaskNone - lum) * kMaskSlope, 0, 256));
    for (int c = 0; c < 4; ++c) {
      unsigned v = q[c] + ((g[c] * m) >> 8);
      q[c] = static_cast<std::uint8_t>(v > 255 ? 255 : v);
    }
  }
}

}  // namespace

void SdlRenderBackend::AddGlowToSurface(int w, int h) {
  SDL_RenderFlush(renderer_);
  if (SDL_MUSTLOCK(surface_) && SDL_LockSurface(surface_) != 0) return;
  const int W = surface_->w, H = surface_->h;
  const float k = static_cast<float>(W) / w, kv = static_cast<float>(H) / h;
  constexpr float kNone = 2.0f;  // a faint tail of two steps of a byte is not worth adding
  glowRow_.resize(static_cast<size_t>(w) * 3);
  glowRowLit_.resize(static_cast<size_t>(w));
  glowSpan_.resize(static_cast<size_t>(W + 2) * 4);
  // Where each channel sits in a pixel, as a shift and as a byte in memory.
  const SDL_PixelFormat* f = surface_->format;
  const int shift[3] = {f->Rshift, f->Gshift, f->Bshift};
  std::uint16_t weights[4] = {0, 0, 0, 0};
  const std::uint16_t channelWeight[3] = {54, 183, 19};
  for (int c = 0; c < 3; ++c) weights[SDL_BYTEORDER == SDL_LIL_ENDIAN ? shift[c] / 8 : 3 - shift[c] / 8] = channelWeight[c];
  auto* base = static_cast<std::uint8_t*>(surface_->pixels);
  const float invK = 1 / k;
  // Rows go in pairs that share one glow row: the glow is far smoother than that.
  for (int y = 0; y < H; y += 2) {
    const int rows = std::min(2, H - y);
    // The glow of this row between the small image's rows, then along it.
    float v = (y + 1.f) / kv - 0.5f;
    int j0 = std::clamp(static_cast<int>(std::floor(v)), 0, h - 1), j1 = std::min(j0 + 1, h - 1);
    float fy = std::clamp(v - static_cast<float>(j0), 0.f, 1.f);
    bool any = false;
    for (int i = 0; i < w; ++i) {
      const float* a = &glowA_[(static_cast<size_t>(j0) * w + i) * 3];
      const float* b = &glowA_[(static_cast<size_t>(j1) * w + i) * 3];
      float* o = &glowRow_[static_cast<size_t>(i) * 3];
      for (int c = 0; c < 3; ++c) o[c] = a[c] + (b[c] - a[c]) * fy;
      glowRowLit_[i] = o[0] > kNone || o[1] > kNone || o[2] > kNone;
      any = any || glowRowLit_[i];
    }
    if (!any) continue;
    std::uint8_t* row = base + static_cast<size_t>(y) * surface_->pitch;
    // Spans between neighbouring sample centres; a run of lit ones is made in
    // one go (the glow stepping linearly in 16.16 fixed point inside each) and
    // added in one go, dark ones are skipped whole.
    for (int c = -1; c < w; ++c) {
      auto lit = [&](int span) { return glowRowLit_[std::max(span, 0)] || glowRowLit_[std::min(span + 1, w - 1)]; };
      if (!lit(c)) continue;
      const int first = c;
      while (c + 1 < w && lit(c + 1)) ++c;
      int x0 = std::max(0, static_cast<int>(std::ceil((first + 0.5f) * k - 0.5f)));
      int x1 = std::min(W, static_cast<int>(std::ceil((c + 1.5f) * k - 0.5f)));
      if (x1 <= x0) continue;
      auto* g = reinterpret_cast<std::uint32_t*>(glowSpan_.data());
      for (int s = first; s <= c; ++s) {
        const float* a = &glowRow_[static_cast<size_t>(std::max(s, 0)) * 3];
        const float* b = &glowRow_[static_cast<size_t>(std::min(s + 1, w - 1)) * 3];
        float centre = (s + 0.5f) * k - 0.5f;
        int sx0 = std::max(x0, static_cast<int>(std::ceil(centre)));
        int sx1 = std::min(x1, static_cast<int>(std::ceil(centre + k)));
        if (sx1 <= sx0) continue;
        float f0 = (sx0 - centre) * invK;
        int acc[3], step[3];
        for (int ch = 0; ch < 3; ++ch) {
          acc[ch] = static_cast<int>((a[ch] + (b[ch] - a[ch]) * f0) * 65536.f);
          step[ch] = static_cast<int>((b[ch] - a[ch]) * invK * 65536.f);
        }
        for (int x = sx0; x < sx1; ++x) {
          std::uint32_t px = 0;
          for (int ch = 0; ch < 3; ++ch) {
            px |= static_cast<std::uint32_t>(std::clamp(acc[ch] >> 16, 0, 255)) << shift[ch];
            acc[ch] += step[ch];
          }
          g[x - x0] = px;
        }
      }
      for (int r = 0; r < rows; ++r)
        AddMaskedGlow(row + static_cast<size_t>(r) * surface_->pitch + static_cast<size_t>(x0) * 4, glowSpan_.data(),
                      x1 - x0, weights);
    }
  }
  if (SDL_MUSTLOCK(surface_)) SDL_UnlockSurface(surface_);
}

}  // namespace engine
