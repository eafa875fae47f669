// The draw step: every active camera, every visible sprite and polyline sorted
// by sorting layer, order and depth, converted to pixels for the backend.
#include <algorithm>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/FullScreenImage.h"
#include "engine/ParticleSystem.h"
#include "engine/PolylineMesh.h"
#include "engine/RenderBackend.h"
#include "engine/Renderers.h"
#include "engine/ScreenOverlay.h"
#include "engine/TextRenderer.h"

namespace engine {

namespace {
// Soft edge of polylines, and how far their round parts may stray from true arcs (pixels).
constexpr float kFeatherPx = 1.2f;
constexpr float kCurveTolerancePx = 0.2f;

// The table is built on the first call and shared by the whole process, so two engines use the
// same layers.
std::vector<std::string>& Layers() {
  static std::vector<std::string> layers{"Default"};
  return layers;
}
}  // namespace

// A name's position is its drawing rank: earlier names are drawn first and end up behind. Draw
// looks the indices up afresh, so a new list applies from the next frame.
void SetSortingLayers(const std::vector<std::string>& names) { Layers() = names; }

// An unknown name takes the rank of "Default", or 0 when the list has no such entry. With {"Back",
// "Default", "Front"}, "Front" gives 2 and "Typo" gives 1.
int SortingLayerIndex(const std::string& name) {
  auto& l = Layers();
  for (size_t i = 0; i < l.size(); ++i)
    if (l[i] == name) return static_cast<int>(i);
  for (size_t i = 0; i < l.size(); ++i)
    if (l[i] == "Default") return static_cast<int>(i);
  return 0;
}

// Keys must be in ascending time. Outside their range the end alphas hold, and no keys at all
// means fully opaque. Keys (0, 1) and (0.5, 0) at t = 0.25 give 1 + (0 - 1) * 0.25 / 0.5 = 0.5.
float EvaluateAlpha(const std::vector<AlphaKey>& keys, float t) {
  if (keys.empty()) return 1;
  if (t <= keys.front().time) return keys.front().alpha;
  for (size_t i = 1; i < keys.size(); ++i) {
    const AlphaKey& a = keys[i - 1];
    const AlphaKey& b = keys[i];
    if (t <= b.time) return b.time > a.time ? a.alpha + (b.alpha - a.alpha) * (t - a.time) / (b.time - a.time) : b.alpha;
  }
  return keys.back().alpha;
}

namespace {
// A gradient sprite that covers the whole screen, unturned, is the background:
// the backend draws it from a texture at the screen's size. `fill` gets the
// gradient's colours at the screen's edges.
bool ScreenGradient(const SpriteRenderer& s, Vec2 centerPx, Vec2 sizePx, float degrees, Vec2 screen, ShapeDesc& fill) {
  const ShapeDesc& d = s.sprite.shape;
  bool vertical = d.kind == ShapeKind::VerticalGradient;
  if (!vertical && d.kind != ShapeKind::HorizontalGradient) return false;
  // Written as negated comparisons so that NaN fails too. Zero sizes would divide by zero below,
  // and negative ones come from mirrored sprites, which take the ordinary quad path.
  if (degrees != 0 || !(sizePx.x > 0) || !(sizePx.y > 0)) return false;
  float left = centerPx.x - sizePx.x * 0.5f, top = centerPx.y - sizePx.y * 0.5f;
  if (left > 0 || top > 0 || left + sizePx.x < screen.x || top + sizePx.y < screen.y) return false;
  // Screen edges as fractions of the sprite's extent. On a 960 px high screen, a 1200 px sprite
  // centred at 480 has top = -120, so t0 = 0.1 and t1 = 1080 / 1200 = 0.9.
  float t0 = vertical ? -top / sizePx.y : -left / sizePx.x;
  float t1 = vertical ? (screen.y - top) / sizePx.y : (screen.x - left) / sizePx.x;
  auto tinted = [&](float t) {
    Color c = Lerp(d.from, d.to, t);
    return Color{c.r * s.color.r, c.g * s.color.g, c.b * s.color.b, c.a * s.color.a};
  };
  // Written only on success; the copy keeps the gradient's kind, and the sprite's tint goes into
  // the end colours because FillScreen takes no separate colour.
  fill = d;
  fill.from = tinted(t0);
  fill.to = tinted(t1);
  return true;
}

// Nothing drawn will be seen: only text is still measured, as layouts read its size.
void MeasureTextOnly(const std::vector<TextRenderer*>& texts, RenderBackend& backend) {
  for (TextRenderer* t : texts)
    if (t->color.a > 0) t->Texture(backend);
}
}  // namespace

void Engine::Draw() {
  if (!renderer_) return;
  if (!renderer_->DrawsPixels()) {
    MeasureTextOnly(FindObjectsOfType<TextRenderer>(), *renderer_);
    return;
  }
  auto cameras = ActiveCameras();
  Vec2 screen = ScreenSize();
  // Only the first camera in depth order supplies the background; later cameras draw over what is
  // already there.
  renderer_->BeginFrame(cameras.empty() ? Color{0, 0, 0, 1} : cameras.front()->background);
  // Without a camera the interface still appears, over black. The frame has begun by now, so this
  // path must end it too.
  if (cameras.empty()) {
    DrawFullScreenImages();
    renderer_->EndFrame();
    return;
  }
  auto renderers = FindObjectsOfType<engine::Renderer>();
  struct Item {
    engine::Renderer* r;
    int layer;
    float z;
    size_t seq;
  };
  // Layer and depth are read once per renderer, which spares the comparator repeated name
  // searches. Neither depends on the camera, so one sorted list serves them all.
  std::vector<Item> items;
  items.reserve(renderers.size());
  for (size_t i = 0; i < renderers.size(); ++i)
    items.push_back({renderers[i], SortingLayerIndex(renderers[i]->sortingLayer), renderers[i]->Owner()->Position().z, i});
  std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.r->sortingOrder != b.r->sortingOrder) return a.r->sortingOrder < b.r->sortingOrder;
    if (a.z != b.z) return a.z > b.z;  // farther from the camera first
    // std::sort is not stable; this last key keeps full ties in lookup order, so overlapping
    // renderers do not swap between frames.
    return a.seq < b.seq;
  });

  // Scratch buffers that keep their capacity between lines and frames; their contents belong to
  // the line being built.
  static thread_local std::vector<Vec2> points;
  static thread_local std::vector<Vertex2D> verts;
  static thread_local std::vector<int> indices;
  for (Camera* cam : cameras) {
    Vec3 camPos = cam->Owner()->Position();
    float half = cam->orthographicSize;
    // orthographicSize is half the visible height: a 960 px screen with half = 5 gives 96 px per
    // unit.
    float pxPerUnit = half > 0 ? screen.y / (2 * half) : 1;
    auto toPx = [&](Vec2 w) {
      Vec2 s = Camera::WorldToScreen({w.x, w.y, 0}, screen, camPos, half);
      // WorldToScreen counts y upwards from the bottom, while the drawing calls count it down from
      // the top.
      return Vec2{s.x, screen.y - s.y};
    };
    // The bloom takes what this camera draws (the background is not kept).
    if (cam->bloom) renderer_->BeginBloom();
    for (auto& it : items) {
      if (auto* s = dynamic_cast<SpriteRenderer*>(it.r)) {
        if (!s->sprite.Valid() || s->color.a <= 0) continue;
        Vec3 scale = s->Owner()->LossyScale();
        Vec2 size{s->sprite.size.x * scale.x * pxPerUnit, s->sprite.size.y * scale.y * pxPerUnit};
        Vec2 at = toPx(s->Owner()->Position().xy());
        float degrees = s->Owner()->Rotation().ZDegrees();
        ShapeDesc fill;
        if (s->sprite.kind == Sprite::Kind::Shape && ScreenGradient(*s, at, size, degrees, screen, fill)) {
          renderer_->FillScreen(fill);
          continue;
        }
        TextureId tex = s->sprite.kind == Sprite::Kind::Image ? renderer_->LoadImage(s->sprite.imagePath)
                                                              : renderer_->MakeShape(s->sprite.shape);
        renderer_->DrawQuad(tex, at, size, degrees, s->color);
      } else if (auto* t = dynamic_cast<TextRenderer*>(it.r)) {
        if (t->color.a <= 0) continue;
        // Must come before WorldSize is read, since producing the texture is also what measures
        // the text.
        TextureId tex = t->Texture(*renderer_);
        if (tex == kNoTexture) continue;
        Vec3 scale = t->Owner()->LossyScale();
        Vec2 size{t->WorldSize().x * scale.x * pxPerUnit, t->WorldSize().y * scale.y * pxPerUnit};
        renderer_->DrawQuad(tex, toPx(t->Owner()->Position().xy()), size, t->Owner()->Rotation().ZDegrees(), t->color);
      } else if (auto* ps = dynamic_cast<ParticleSystem*>(it.r)) {
        DrawParticles(*ps, *renderer_, screen, camPos, half);
      } else if (auto* l = dynamic_cast<LineRenderer*>(it.r)) {
        if (l->positions.size() < 2 || l->color.a <= 0) continue;
        points.clear();
        // Points become pixels before meshing, so feather and tolerance stay the same on screen at
        // any zoom. A width of 0.1 at 96 px per unit is 9.6 px.
        for (auto& p : l->positions) points.push_back(toPx(p.xy()));
        PolylineStyle style;
        style.cornerVertices = l->numCornerVertices;
        style.capVertices = l->numCapVertices;
        style.loop = l->loop;
        if (l->antialiased) {
          style.feather = kFeatherPx;
          style.tolerance = kCurveTolerancePx;
        }
        BuildPolylineMesh(points, l->widthMultiplier * pxPerUnit, style, l->color, verts, indices);
        // The fade multiplies the alpha the mesh took from the line's colour, with uv.x serving as
        // the key time.
        if (!l->alphaKeys.empty())
          for (Vertex2D& v : verts) v.color.a *= EvaluateAlpha(l->alphaKeys, v.uv.x);
        if (!indices.empty())
          renderer_->DrawTriangles(kNoTexture, verts.data(), static_cast<int>(verts.size()), indices.data(),
                                   static_cast<int>(indices.size()));
      }
    }
    // Closed per camera, before the full-screen images, which therefore get no bloom.
    if (cam->bloom) renderer_->EndBloom();
  }
  DrawFullScreenImages();
  renderer_->EndFrame();
}

// Full-screen images and overlays (the interface canvases) share one order
// above the world; at equal order the image goes first, so a canvas can sit
// over its own dimming.
void Engine::DrawFullScreenImages() {
  auto images = FindObjectsOfType<FullScreenImage>();
  auto overlays = FindObjectsOfType<ScreenOverlay>();
  if (images.empty() && overlays.empty()) return;
  // Stable sorts keep creation order among equals. The lists are copies, so reordering them leaves
  // the engine's cached lookups untouched.
  std::stable_sort(overlays.begin(), overlays.end(),
                   [](ScreenOverlay* a, ScreenOverlay* b) { return a->OverlayOrder() < b->OverlayOrder(); });
  std::stable_sort(images.begin(), images.end(),
                   [](FullScreenImage* a, FullScreenImage* b) { return a->order < b->order; });
  Vec2 screen = ScreenSize();
  auto drawImage = [&](FullScreenImage* img) {
    if (img->tint.a <= 0) return;
    // An image of neither kind is still drawn, with no texture and just its tint.
    TextureId tex = kNoTexture;
    if (img->image.kind == Sprite::Kind::Image) tex = renderer_->LoadImage(img->image.imagePath);
    if (img->image.kind == Sprite::Kind::Shape) tex = renderer_->MakeShape(img->image.shape);
    // Centred at full screen size, so the picture is stretched to the screen whatever its own
    // proportions.
    renderer_->DrawQuad(tex, {screen.x * 0.5f, screen.y * 0.5f}, screen, 0, img->tint);
  };
  // Merges the two sorted lists. Images of order 5 and 10 with overlays of 5 and 7 come out as
  // image 5, overlay 5, overlay 7, image 10.
  size_t i = 0, j = 0;
  while (i < images.size() || j < overlays.size()) {
    if (j == overlays.size() || (i < images.size() && images[i]->order <= overlays[j]->OverlayOrder()))
      drawImage(images[i++]);
    else
      overlays[j++]->DrawOverlay(*renderer_);
  }
}

}  // namespace engine
