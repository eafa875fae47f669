#include "engine/sdl/SdlRenderBackend.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/Log.h"
#include "engine/ShapeRaster.h"

namespace engine {
namespace {

Uint8 ToByte(float v) { return static_cast<Uint8>(std::lround(Clamp01(v) * 255.f)); }
SDL_Color ToSdl(Color c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

SDL_Surface* NewRgbaSurface(int w, int h) { return SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32); }

// The software renderer's own blitters (blends, tints, scaled copies, blended
// fills) have fast paths only for ARGB8888 targets; every other 32-bit layout
// falls back to a per-pixel generic loop several times slower. So the offscreen
// image, its render targets and every texture it draws use that layout.
constexpr Uint32 kSoftwareFormat = SDL_PIXELFORMAT_ARGB8888;

// Frees the baked copies `drop` picks, once nothing queued can still point at one.
template <class Bakes, class Pick>
void ForgetBakes(SDL_Renderer* renderer, Bakes& baked, Pick drop) {
  SDL_RenderFlush(renderer);
  for (auto it = baked.begin(); it != baked.end();) {
    if (drop(*it)) {
      SDL_DestroyTexture(it->second.texture);
      it = baked.erase(it);
    } else {
      ++it;
    }
  }
}

// True when the renderer's OpenGL is a rasteriser on the CPU.
bool RunsOnSoftwareOpenGl(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) return false;
  using GetString = const unsigned char* (*)(unsigned);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  constexpr unsigned kGlRenderer = 0x1F01;
  const char* name = getString ? reinterpret_cast<const char*>(getString(kGlRenderer)) : nullptr;
  if (!name) return false;
  for (const char* soft : {"llvmpipe", "softpipe", "Software Rasterizer", "SwiftShader"})
    if (std::strstr(name, soft)) return true;
  return false;
}

}  // namespace

std::unique_ptr<RenderBackend> CreateWindowBackend(int width, int height, const std::string& title) {
  return SdlRenderBackend::OpenWindow(width, height, title);
}

std::unique_ptr<RenderBackend> CreateOffscreenBackend(int width, int height) {
  return SdlRenderBackend::OpenOffscreen(width, height);
}

std::unique_ptr<SdlRenderBackend> SdlRenderBackend::OpenWindow(int width, int height, const std::string& title) {
  std::unique_ptr<SdlRenderBackend> b(new SdlRenderBackend());
  // Mouse and touch stay separate: the input layer decides how the mouse counts as a touch.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    Log::Error(std::string("Could not open the display: ") + SDL_GetError());
    return nullptr;
  }
  b->videoStarted_ = true;
  // With no display SDL falls back to drivers that show nothing; a window nobody
  // sees is no window, unless someone asked for that driver by name.
  const char* driver = SDL_GetCurrentVideoDriver();
  bool invisible = driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
  if (invisible && !SDL_getenv("SDL_VIDEODRIVER")) {
    Log::Error("Could not open a window: no display");
    return nullptr;
  }
  b->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!b->window_) {
    Log::Error(std::string("Could not open a window: ") + SDL_GetError());
    return nullptr;
  }
  // The software renderer shows its frame cheapest through the window system's
  // own framebuffer (shared memory on X11): SDL's default path uploads it to an
  // OpenGL texture every frame, which on a software OpenGL costs several times
  // the drawing. An explicit SDL_FRAMEBUFFER_ACCELERATION still wins.
  const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  if (asked && SDL_strcasecmp(asked, "software") == 0) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  b->renderer_ = SDL_CreateRenderer(b->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  // OpenGL drawn by the CPU (Mesa's llvmpipe, SwiftShader) costs more than SDL's
  // own software renderer, unless someone asked for it by name.
  if (b->renderer_ && !asked && RunsOnSoftwareOpenGl(b->renderer_)) {
    SDL_DestroyRenderer(b->renderer_);
    b->renderer_ = nullptr;
  }
  if (!b->renderer_) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    b->renderer_ = SDL_CreateRenderer(b->window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!b->renderer_) {
    Log::Error(std::string("Could not create a renderer: ") + SDL_GetError());
    return nullptr;
  }
  if (!b->Setup()) return nullptr;
  return b;
}

std::unique_ptr<SdlRenderBackend> SdlRenderBackend::OpenOffscreen(int width, int height) {
  std::unique_ptr<SdlRenderBackend> b(new SdlRenderBackend());
  // The software renderer needs no video subsystem, so this works with no display at all.
  b->surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, kSoftwareFormat);
  if (b->surface_) b->renderer_ = SDL_CreateSoftwareRenderer(b->surface_);
  if (!b->renderer_) {
    Log::Error(std::string("Could not create the offscreen renderer: ") + SDL_GetError());
    return nullptr;
  }
  if (!b->Setup()) return nullptr;
  return b;
}

bool SdlRenderBackend::Setup() {
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_RendererInfo info;
  software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) &&
              (info.flags & SDL_RENDERER_TARGETTEXTURE);
  SDL_Surface* one = NewRgbaSurface(1, 1);
  if (one) SDL_FillRect(one, nullptr, SDL_MapRGBA(one->format, 255, 255, 255, 255));
  white_ = one ? Upload(one) : nullptr;
  if (one) SDL_FreeSurface(one);
  if (!white_) {
    Log::Error(std::string("Could not create a texture: ") + SDL_GetError());
    return false;
  }
  // The software renderer in a window draws straight into the window's surface,
  // which keeps its pixels after a present: no frame target, and the glow and
  // fills work on its pixels as offscreen.
  if (window_ && software_) surface_ = SDL_GetWindowSurface(window_);
  // An accelerated window glows on the GPU; the software renderer by the CPU.
  gpuGlow_ = window_ && !software_ && SetUpGpuGlow();
  if (window_ && SDL_GetRendererInfo(renderer_, &info) == 0)
    Log::Debug(std::string("Renderer ") + info.name + (gpuGlow_ ? ", glow on the GPU" : ", glow by the CPU"));
  return true;
}

SdlRenderBackend::~SdlRenderBackend() {
  for (void* h : table_.Handles()) SDL_DestroyTexture(static_cast<SDL_Texture*>(h));
  if (white_) SDL_DestroyTexture(white_);
  for (ScreenFill& f : screenFills_) SDL_DestroyTexture(f.texture);
  for (auto& [key, b] : baked_) SDL_DestroyTexture(b.texture);
  if (bloomSource_) SDL_DestroyTexture(bloomSource_);
  if (bloomGlow_) SDL_DestroyTexture(bloomGlow_);
  if (glowHalf_) SDL_DestroyTexture(glowHalf_);
  if (glowQuarter_) SDL_DestroyTexture(glowQuarter_);
  if (frame_) SDL_DestroyTexture(frame_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_ && !window_) SDL_FreeSurface(surface_);  // a window's own surface is SDL's
  if (window_) SDL_DestroyWindow(window_);
  if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

int SdlRenderBackend::Width() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return w;
}

int SdlRenderBackend::Height() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return h;
}

bool SdlRenderBackend::EnsureFrameTarget() {
  int w = Width(), h = Height();
  if (frame_) {
    int fw = 0, fh = 0;
    SDL_QueryTexture(frame_, nullptr, nullptr, &fw, &fh);
    if (fw == w && fh == h) return true;
    SDL_DestroyTexture(frame_);
    frame_ = nullptr;
  }
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer_, &info) != 0 || !(info.flags & SDL_RENDERER_TARGETTEXTURE)) return false;
  frame_ = SDL_CreateTexture(renderer_, TargetFormat(), SDL_TEXTUREACCESS_TARGET, w, h);
  if (frame_) SDL_SetTextureBlendMode(frame_, SDL_BLENDMODE_NONE);  // copied over the back buffer as is
  return frame_ != nullptr;
}

void SdlRenderBackend::ForgetUnusedBakes() {
  // Sizes and colours of a running animation are seen once; let them go soon.
  constexpr long long kKeepFrames = 120;
  ForgetBakes(renderer_, baked_, [&](const auto& b) { return frameNumber_ - b.second.lastUsed > kKeepFrames; });
}

void SdlRenderBackend::BeginFrame(Color clear) {
  ++frameNumber_;
  std::swap(askedBefore_, askedNow_);
  askedNow_.clear();
  if (frameNumber_ % 60 == 0) ForgetUnusedBakes();
  // A window draws into a texture first: after a present the back buffer is undefined,
  // and SavePNG must still see the last finished frame.
  if (window_ && software_) {
    // The surface is made anew when the window's size changes.
    surface_ = SDL_GetWindowSurface(window_);
    SDL_SetRenderTarget(renderer_, nullptr);
  } else if (window_) {
    SDL_SetRenderTarget(renderer_, EnsureFrameTarget() ? frame_ : nullptr);
  }
  SDL_Color c = ToSdl(clear);
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
  SDL_RenderClear(renderer_);
}

SDL_Texture* SdlRenderBackend::TextureOf(TextureId tex) const {
  const TextureTable::Entry* e = table_.Get(tex);
  return e ? static_cast<SDL_Texture*>(e->handle) : nullptr;
}

void SdlRenderBackend::DrawQuad(TextureId tex, Vec2 centerPx, Vec2 sizePx, float rotationDegCounterClockwise,
                                Color tint) {
  if (recording_) RecordQuad(tex, centerPx, sizePx, rotationDegCounterClockwise, tint);
  // Turning a round picture (a dot, a ring) in a square changes nothing but the cost.
  if (rotationDegCounterClockwise != 0 && roundImages_.count(tex) &&
      std::lround(std::fabs(sizePx.x)) == std::lround(std::fabs(sizePx.y)))
    rotationDegCounterClockwise = 0;
  SDL_Color c = ToSdl(tint);
  if (tex == kNoTexture && rotationDegCounterClockwise == 0) {
    // A plain rectangle: a blended fill costs far less than stretching a texture.
    SDL_FRect r{centerPx.x - std::fabs(sizePx.x) * 0.5f, centerPx.y - std::fabs(sizePx.y) * 0.5f,
                std::fabs(sizePx.x), std::fabs(sizePx.y)};
    if (surface_ && !replaying_ && !SDL_GetRenderTarget(renderer_)) {
      // On the whole pixels the renderer would fill.
      BlendFillOnSurface({static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.w), static_cast<int>(r.h)}, c);
      return;
    }
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    if (recording_ && gpuGlow_) SDL_SetRenderDrawBlendMode(renderer_, MaskBlend(tint));
    SDL_RenderFillRectF(renderer_, &r);
    if (recording_ && gpuGlow_) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    return;
  }
  SDL_Rect r;
  // The bloom's small copy is drawn as it is: whole pixels there would shift its glow.
  if (SDL_Texture* baked = software_ && !replaying_ ? BakedQuad(tex, centerPx, sizePx, rotationDegCounterClockwise, tint, r) : nullptr) {
    SDL_RenderCopy(renderer_, baked, nullptr, &r);
    return;
  }
  SDL_Texture* t = tex == kNoTexture ? white_ : TextureOf(tex);
  if (!t) return;
  SDL_SetTextureColorMod(t, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(t, c.a);
  float w = std::fabs(sizePx.x), h = std::fabs(sizePx.y);
  SDL_FRect dst{centerPx.x - w * 0.5f, centerPx.y - h * 0.5f, w, h};
  int flip = (sizePx.x < 0 ? SDL_FLIP_HORIZONTAL : 0) | (sizePx.y < 0 ? SDL_FLIP_VERTICAL : 0);
  const bool masked = recording_ && gpuGlow_;
  if (masked) {
    Color mean = MeanColour(tex);
    SDL_SetTextureBlendMode(t, MaskBlend({tint.r * mean.r, tint.g * mean.g, tint.b * mean.b, tint.a}));
  }
  if (rotationDegCounterClockwise == 0 && flip == 0) {
    SDL_RenderCopyF(renderer_, t, nullptr, &dst);
  } else {
    // SDL turns clockwise on the y-down screen; our angle turns counter-clockwise as seen.
    SDL_RenderCopyExF(renderer_, t, nullptr, &dst, -rotationDegCounterClockwise, nullptr,
                      static_cast<SDL_RendererFlip>(flip));
  }
  if (masked) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
}

void SdlRenderBackend::BlendFillOnSurface(SDL_Rect rect, SDL_Color c) {
  SDL_Rect whole{0, 0, surface_->w, surface_->h}, r;
  if (c.a == 0 || !SDL_IntersectRect(&rect, &whole, &r)) return;
  SDL_RenderFlush(renderer_);  // what was drawn before lies under the fill
  if (SDL_MUSTLOCK(surface_) && SDL_LockSurface(surface_) != 0) return;
  // The renderer's own blend, dst = src * a + dst * (1 - a) in whole bytes, one
  // row of bytes at a time so that it runs on wide registers: each byte becomes
  // byte * (255 - a) / 255 plus its channel's share of the colour.
  const unsigned a = c.a, inva = 255 - a;
  auto mul = [](unsigned x, unsigned y) { return x * y / 255; };
  const SDL_PixelFormat* f = surface_->format;
  const std::uint32_t px = static_cast<std::uint32_t>(mul(c.r, a)) << f->Rshift |
                           static_cast<std::uint32_t>(mul(c.g, a)) << f->Gshift |
                           static_cast<std::uint32_t>(mul(c.b, a)) << f->Bshift |
                           (f->Amask ? static_cast<std::uint32_t>(a) << f->Ashift : 0u);  // a window's may have none
  fillAdd_.resize(static_cast<size_t>(r.w) * 4);
  for (int x = 0; x < r.w; ++x) std::memcpy(&fillAdd_[static_cast<size_t>(x) * 4], &px, 4);
  const std::uint8_t* add = fillAdd_.data();
  const int n = r.w * 4;
  for (int y = r.y; y < r.y + r.h; ++y) {
    std::uint8_t* row = static_cast<std::uint8_t*>(surface_->pixels) + static_cast<size_t>(y) * surface_->pitch +
                        static_cast<size_t>(r.x) * 4;
    for (int i = 0; i < n; ++i) {
      // x / 255 for every x up to 255 * 255, without a division.
      unsigned v = row[i] * inva;
      row[i] = static_cast<std::uint8_t>(((v + 1 + (v >> 8)) >> 8) + add[i]);
    }
  }
  if (SDL_MUSTLOCK(surface_)) SDL_UnlockSurface(surface_);
}

SDL_Texture* SdlRenderBackend::BakedQuad(TextureId tex, Vec2 centerPx, Vec2 sizePx, float rotation, Color tint,
                                         SDL_Rect& dst) {
  // Large enough for a full-width bar; a whole screen of them would be too much memory.
  constexpr int kLargestSide = 4096;
  constexpr long long kLargestArea = 1 << 22;
  if (tex == kNoTexture) return nullptr;
  auto shape = shapeOf_.find(tex);
  bool isShape = shape != shapeOf_.end();
  bool round = isShape && (shape->second.kind == ShapeKind::Disc || shape->second.kind == ShapeKind::Ring);
  int flip = (sizePx.x < 0 ? SDL_FLIP_HORIZONTAL : 0) | (sizePx.y < 0 ? SDL_FLIP_VERTICAL : 0);
  if (round) {
    rotation = 0;  // a turned disc looks the same, and so does a mirrored one
    flip = 0;
  }
  // A still shape is drawn afresh at its size (edges as crisp as at any other
  // size); anything else is drawn once by the renderer itself into a texture,
  // on the whole pixels the renderer would have drawn it on.
  const bool fresh = isShape && rotation == 0 && flip == 0;
  const float fw = std::fabs(sizePx.x), fh = std::fabs(sizePx.y);
  int w = fresh ? static_cast<int>(std::lround(fw)) : static_cast<int>(fw);
  int h = fresh ? static_cast<int>(std::lround(fh)) : static_cast<int>(fh);
  if (w < 1 || h < 1 || w > kLargestSide || h > kLargestSide || static_cast<long long>(w) * h > kLargestArea ||
      (round && w != h))
    return nullptr;
  SDL_Color c = ToSdl(tint);
  std::uint32_t angleBits = 0;
  std::memcpy(&angleBits, &rotation, sizeof angleBits);
  BakeKey key{tex, w, h, static_cast<std::uint32_t>(c.r) << 24 | c.g << 16 | c.b << 8 | c.a, angleBits, flip};
  SDL_Texture* t = nullptr;
  int bw = w, bh = h;
  auto it = baked_.find(key);
  if (it != baked_.end()) {
    it->second.lastUsed = frameNumber_;
    t = it->second.texture;
    bw = it->second.w;
    bh = it->second.h;
  } else {
    // Only what stays the same over two frames is worth making.
    askedNow_.insert(key);
    if (!askedBefore_.count(key)) return nullptr;
    t = fresh ? Bake(tex, w, h, c) : BakeByRenderer(tex, w, h, rotation, flip, c, bw, bh);
    if (!t) return nullptr;
    baked_[key] = {t, frameNumber_, bw, bh};
  }
  if (fresh) {
    dst = {static_cast<int>(std::lround(centerPx.x - w * 0.5f)), static_cast<int>(std::lround(centerPx.y - h * 0.5f)), w, h};
  } else {
    dst = {static_cast<int>(centerPx.x - fw * 0.5f) - (bw - w) / 2, static_cast<int>(centerPx.y - fh * 0.5f) - (bh - h) / 2,
           bw, bh};
  }
  return t;
}

SDL_Texture* SdlRenderBackend::Bake(TextureId tex, int w, int h, SDL_Color tint) {
  ShapeDesc d = shapeOf_[tex];
  d.pixels = w;
  d.heightPixels = h;
  int pw = 0, ph = 0;
  std::vector<std::uint8_t> px = RasterizeShape(d, pw, ph);
  if (pw != w || ph != h) return nullptr;
  for (size_t i = 0; i < px.size(); i += 4) {
    px[i] = static_cast<std::uint8_t>(px[i] * tint.r / 255);
    px[i + 1] = static_cast<std::uint8_t>(px[i + 1] * tint.g / 255);
    px[i + 2] = static_cast<std::uint8_t>(px[i + 2] * tint.b / 255);
    px[i + 3] = static_cast<std::uint8_t>(px[i + 3] * tint.a / 255);
  }
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(px.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
  SDL_Texture* t = s ? Upload(s) : nullptr;
  if (s) SDL_FreeSurface(s);
  return t;
}

SDL_Texture* SdlRenderBackend::BakeByRenderer(TextureId tex, int w, int h, float rotation, int flip, SDL_Color tint,
                                              int& outW, int& outH) {
  SDL_Texture* src = TextureOf(tex);
  if (!src) return nullptr;
  // Room for the turned quad, centred; the renderer's own scaling and turning
  // make the pixels, so the copy looks as the texture drawn directly would.
  double rad = rotation * 3.14159265358979323846 / 180.0;
  double cs = std::fabs(std::cos(rad)), sn = std::fabs(std::sin(rad));
  outW = rotation == 0 ? w : static_cast<int>(std::ceil(w * cs + h * sn)) + 2;
  outH = rotation == 0 ? h : static_cast<int>(std::ceil(w * sn + h * cs)) + 2;
  if ((outW - w) % 2) ++outW;  // whole-pixel margins keep the quad's centre where it was
  if ((outH - h) % 2) ++outH;
  SDL_Texture* t = SDL_CreateTexture(renderer_, TargetFormat(), SDL_TEXTUREACCESS_TARGET, outW, outH);
  if (!t) return nullptr;
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_Texture* before = SDL_GetRenderTarget(renderer_);
  if (SDL_SetRenderTarget(renderer_, t) != 0) {
    SDL_DestroyTexture(t);
    return nullptr;
  }
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
  SDL_RenderClear(renderer_);
  // Copied, not blended: the texture keeps its own alpha, with the tint applied.
  SDL_SetTextureBlendMode(src, SDL_BLENDMODE_NONE);
  SDL_SetTextureColorMod(src, tint.r, tint.g, tint.b);
  SDL_SetTextureAlphaMod(src, tint.a);
  SDL_Rect dst{(outW - w) / 2, (outH - h) / 2, w, h};
  SDL_RenderCopyEx(renderer_, src, nullptr, &dst, -rotation, nullptr, static_cast<SDL_RendererFlip>(flip));
  SDL_RenderFlush(renderer_);
  SDL_SetTextureBlendMode(src, SDL_BLENDMODE_BLEND);
  SDL_SetRenderTarget(renderer_, before);
  return t;
}

void SdlRenderBackend::FillScreen(const ShapeDesc& gradient) {
  ShapeDesc d = gradient;
  d.pixels = Width();
  d.heightPixels = Height();
  ShapeKey key = MakeShapeKey(d);
  constexpr size_t kKept = 4;
  ScreenFill* fill = nullptr;
  for (ScreenFill& f : screenFills_)
    if (f.key == key) fill = &f;
  if (!fill) {
    int w = 0, h = 0;
    std::vector<std::uint8_t> px = RasterizeShape(d, w, h);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(px.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
    SDL_Texture* t = s ? Upload(s) : nullptr;
    if (s) SDL_FreeSurface(s);
    if (!t) {
      Log::Error(std::string("Could not create the screen's background: ") + SDL_GetError());
      return;
    }
    // An opaque background is copied as it is, with no blending per pixel.
    bool opaque = d.from.a >= 1 && d.to.a >= 1;
    SDL_SetTextureBlendMode(t, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    if (screenFills_.size() >= kKept) {
      auto oldest = std::min_element(screenFills_.begin(), screenFills_.end(),
                                     [](const ScreenFill& x, const ScreenFill& y) { return x.lastUsed < y.lastUsed; });
      SDL_RenderFlush(renderer_);
      SDL_DestroyTexture(oldest->texture);
      screenFills_.erase(oldest);
    }
    screenFills_.push_back({key, t, frameNumber_});
    fill = &screenFills_.back();
  }
  fill->lastUsed = frameNumber_;
  SDL_RenderCopy(renderer_, fill->texture, nullptr, nullptr);
}

void SdlRenderBackend::DrawTriangles(TextureId tex, const Vertex2D* verts, int vertexCount, const int* indices,
                                     int indexCount) {
  if (!verts || vertexCount <= 0) return;
  if (recording_) RecordMesh(tex, verts, vertexCount, indices, indexCount);
  SDL_Texture* t = nullptr;
  if (tex != kNoTexture) {
    t = TextureOf(tex);
    if (!t) return;
    SDL_SetTextureColorMod(t, 255, 255, 255);
    SDL_SetTextureAlphaMod(t, 255);
  }
  scratch_.resize(static_cast<size_t>(vertexCount));
  for (int i = 0; i < vertexCount; ++i) {
    const Vertex2D& v = verts[i];
    scratch_[i] = SDL_Vertex{{v.pos.x, v.pos.y}, ToSdl(v.color), {v.uv.x, v.uv.y}};
    // The software renderer draws triangles on whole pixels (it drops the
    // fractions), but fills two triangles that make a plain upright rectangle as
    // a rectangle, dropping the fractions of its corner and of its size apart:
    // a row or column between two such rectangles (a straight rope) is then
    // left out. Whole pixels here give both the same edges.
    if (software_ && std::fabs(v.pos.x) < 1e8f && std::fabs(v.pos.y) < 1e8f) {
      scratch_[i].position.x = std::trunc(v.pos.x);
      scratch_[i].position.y = std::trunc(v.pos.y);
    }
  }
  const bool masked = recording_ && gpuGlow_;
  if (masked) {
    SDL_BlendMode mode = MaskBlend(MeshColour(tex, verts, vertexCount));
    if (t) SDL_SetTextureBlendMode(t, mode);
    else SDL_SetRenderDrawBlendMode(renderer_, mode);
  }
  SDL_RenderGeometry(renderer_, t, scratch_.data(), vertexCount, indices, indices ? indexCount : 0);
  if (masked) {
    if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    else SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  }
}

void SdlRenderBackend::EndFrame() {
  if (window_) {
    if (SDL_GetRenderTarget(renderer_)) {
      SDL_SetRenderTarget(renderer_, nullptr);
      SDL_RenderCopy(renderer_, frame_, nullptr, nullptr);
    }
    SDL_RenderPresent(renderer_);
  } else {
    SDL_RenderFlush(renderer_);
  }
}

bool SdlRenderBackend::SavePNG(const std::string& path) {
  bool ok = false;
  if (surface_) {
    SDL_RenderFlush(renderer_);
    ok = IMG_SavePNG(surface_, path.c_str()) == 0;
  } else {
    SDL_Surface* shot = NewRgbaSurface(Width(), Height());
    if (shot) {
      SDL_Texture* before = SDL_GetRenderTarget(renderer_);
      if (frame_) SDL_SetRenderTarget(renderer_, frame_);
      ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels, shot->pitch) == 0 &&
           IMG_SavePNG(shot, path.c_str()) == 0;
      SDL_SetRenderTarget(renderer_, before);
      SDL_FreeSurface(shot);
    }
  }
  if (!ok) Log::Error("Could not save screenshot " + path + ": " + SDL_GetError());
  return ok;
}

Uint32 SdlRenderBackend::TargetFormat() const { return software_ ? kSoftwareFormat : static_cast<Uint32>(SDL_PIXELFORMAT_RGBA32); }

SDL_Texture* SdlRenderBackend::Upload(SDL_Surface* surface) {
  SDL_Surface* converted = nullptr;
  if (software_ && surface->format->format != kSoftwareFormat) {
    converted = SDL_ConvertSurfaceFormat(surface, kSoftwareFormat, 0);
    if (converted) surface = converted;
  }
  SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, surface);
  if (converted) SDL_FreeSurface(converted);
  if (t) {
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  }
  return t;
}

TextureId SdlRenderBackend::LoadImage(const std::string& pngPath) {
  auto known = images_.find(pngPath);
  if (known != images_.end()) return known->second;
  if (missingImages_.count(pngPath)) return kNoTexture;
  TextureId id = kNoTexture;
  SDL_Surface* s = IMG_Load(pngPath.c_str());
  SDL_Texture* t = s ? Upload(s) : nullptr;
  if (t) {
    id = table_.Add("", t, Vec2(static_cast<float>(s->w), static_cast<float>(s->h)), false);
    images_[pngPath] = id;
    NoteMeanColour(id, s);
    if (SDL_Surface* rgba = s->w == s->h ? SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0) : nullptr) {
      if (rgba->pitch == rgba->w * 4 && ImageIsRound(static_cast<const std::uint8_t*>(rgba->pixels), rgba->w, rgba->h))
        roundImages_.insert(id);
      SDL_FreeSurface(rgba);
    }
  }
  if (s) SDL_FreeSurface(s);
  if (!t) {
    Log::Warning("Could not load image " + pngPath + ": " + IMG_GetError());
    missingImages_.insert(pngPath);
  }
  return id;
}

TextureId SdlRenderBackend::MakeShape(const ShapeDesc& desc) {
  ShapeKey key = MakeShapeKey(desc);
  auto known = shapes_.find(key);
  if (known != shapes_.end()) return known->second;
  int w = 0, h = 0;
  std::vector<std::uint8_t> px = RasterizeShape(desc, w, h);
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(px.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
  SDL_Texture* t = s ? Upload(s) : nullptr;
  if (!t) {
    if (s) SDL_FreeSurface(s);
    Log::Error(std::string("Could not create a shape texture: ") + SDL_GetError());
    return kNoTexture;
  }
  TextureId id = table_.Add("", t, Vec2(static_cast<float>(w), static_cast<float>(h)), false);
  NoteMeanColour(id, s);
  SDL_FreeSurface(s);
  shapes_[key] = id;
  shapeOf_[id] = desc;
  return id;
}

TextureId SdlRenderBackend::MakeText(const std::string& fontPath, int pointSize, const std::string& utf8, Color c) {
  SDL_Color sc = ToSdl(c);
  char head[64];
  std::snprintf(head, sizeof head, "text\n%d %d %d %d %d\n", pointSize, sc.r, sc.g, sc.b, sc.a);
  std::string key = head + fontPath + "\n" + utf8;
  TextureId id = table_.Find(key);
  if (id != kNoTexture) return id;
  TTF_Font* font = fonts_.Get(fontPath, pointSize);
  if (!font) return kNoTexture;
  SDL_Surface* s = nullptr;
  int width = 0;
  if (utf8.empty()) {
    // SDL_ttf refuses empty text; keep a line-high blank so layouts still get a height.
    s = NewRgbaSurface(1, TTF_FontHeight(font));
    if (s) SDL_FillRect(s, nullptr, 0);
  } else {
    s = TTF_RenderUTF8_Blended(font, utf8.c_str(), sc);
    if (s) width = s->w;
  }
  SDL_Texture* t = s ? Upload(s) : nullptr;
  Vec2 size(static_cast<float>(width), s ? static_cast<float>(s->h) : 0.f);
  if (s) SDL_FreeSurface(s);
  if (!t) {
    Log::Warning("Could not draw text with " + fontPath + ": " + TTF_GetError());
    return kNoTexture;
  }
  id = table_.Add(key, t, size, true);
  if (gpuGlow_) meanColour_[id] = c.WithAlpha(1);  // the text's own colour
  return id;
}

void SdlRenderBackend::ReleaseTexture(TextureId tex) {
  void* h = table_.Release(tex);
  if (!h) return;
  meanColour_.erase(tex);
  // Its number may be given to another texture: copies made from it go too.
  ForgetBakes(renderer_, baked_, [tex](const auto& b) { return b.first.tex == tex; });
  SDL_DestroyTexture(static_cast<SDL_Texture*>(h));
}

Vec2 SdlRenderBackend::TextureSize(TextureId tex) const {
  const TextureTable::Entry* e = table_.Get(tex);
  return e ? e->size : Vec2();
}

}  // namespace engine
