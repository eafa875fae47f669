// Drawing of images and text lines, and the button's pressed look.
#include "engine/ui/Widgets.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/RenderBackend.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
Color Times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Screen pixels (y up) to the backend's pixels (y down).
Vec2 Down(Vec2 p, float screenHeight) { return {p.x, screenHeight - p.y}; }

// Shape textures follow the drawn size in steps, so resizes share a few textures.
int TexturePixels(float px) { return std::clamp(static_cast<int>(std::ceil(px / 8.0f)) * 8, 8, 2048); }
}  // namespace

RectTransform* UIGraphic::GetRectTransform() const { return GetComponent<RectTransform>(); }

float UIGraphic::EffectiveAlpha() const {
  RectTransform* r = GetRectTransform();
  return color.a * (r ? r->GroupAlpha() : 1.0f);
}

// The product's alpha is overwritten so that the group alphas of the parents count too: colour,
// groups and press tint multiply together.
Color UIGraphic::DrawColor() const {
  Color c = Times(color, pressTint);
  c.a = EffectiveAlpha() * pressTint.a;
  return c;
}

void UIImage::Draw(RenderBackend& backend, float canvasScale, float screenHeight) {
  RectTransform* r = GetRectTransform();
  if (!r) return;
  Color c = DrawColor();
  if (c.a <= 0) return;
  RectTransform::Placement p = r->ScreenPlacement();
  TextureId tex = kNoTexture;
  if (sprite.kind == Sprite::Kind::Image) {
    tex = backend.LoadImage(sprite.imagePath);
    if (preserveAspect && tex != kNoTexture) {
      Vec2 ts = backend.TextureSize(tex);
      if (ts.x > 0 && ts.y > 0) {
        // The smaller ratio makes the image fit inside the rectangle: 200 x 100 in 100 x 100 gives
        // 0.5, drawn as 100 x 50. copysign keeps the sign of a mirrored size.
        float fit = std::min(std::fabs(p.size.x) / ts.x, std::fabs(p.size.y) / ts.y);
        p.size = {std::copysign(ts.x * fit, p.size.x), std::copysign(ts.y * fit, p.size.y)};
      }
    }
  } else if (sprite.kind == Sprite::Kind::Shape) {
    ShapeDesc d = sprite.shape;
    if (d.kind == ShapeKind::RoundedRectangle || d.kind == ShapeKind::Rectangle) {
      Rect l = r->LayoutRect();
      // Uses the layout size, which leaves out the widget's scale, so a scale animation keeps the
      // same texture. Sizes round up to steps of 8: 130 pixels become 136.
      d.pixels = TexturePixels(std::fabs(l.w) * canvasScale);
      d.heightPixels = TexturePixels(std::fabs(l.h) * canvasScale);
    }
    tex = backend.MakeShape(d);
  }
  backend.DrawQuad(tex, Down(p.center, screenHeight), p.size, p.rotation, c);
}

void UIText::Draw(RenderBackend& backend, float canvasScale, float screenHeight) {
  RectTransform* r = GetRectTransform();
  if (!r) return;
  if (text.empty() || fontPath.empty()) {
    texture_.Release();
    return;
  }
  Color c = DrawColor();
  if (c.a <= 0) return;
  int size = std::max(1, static_cast<int>(std::lround(fontSize * canvasScale)));
  // The texture is made again only when the font, pixel size or text no longer matches.
  if (!texture_.Matches(backend, fontPath, size, text)) texture_.Make(backend, fontPath, size, text);
  TextureId tex = texture_.Id();
  if (tex == kNoTexture) return;
  Vec2 ts = backend.TextureSize(tex);
  if (ts.x <= 0 || ts.y <= 0 || canvasScale <= 0) return;
  inkSize_ = {ts.x / canvasScale, ts.y / canvasScale};
  Rect l = r->LayoutRect();
  Vec2 half{ts.x / canvasScale * 0.5f, ts.y / canvasScale * 0.5f};
  // Finds the centre of the text in canvas units. In a rectangle from 0 to 300 with text 100 wide,
  // left alignment gives 50, centre 150 and right 250.
  Vec2 at = l.Center();
  if (hAlign == HAlign::Left) at.x = l.x + half.x;
  if (hAlign == HAlign::Right) at.x = l.x + l.w - half.x;
  if (vAlign == VAlign::Bottom) at.y = l.y + half.y;
  if (vAlign == VAlign::Top) at.y = l.y + l.h - half.y;
  RectTransform::Placement p = r->ScreenPlacement();
  // The text was already rendered at canvasScale, so only the scales of the widget chain are
  // applied to its size.
  backend.DrawQuad(tex, Down(r->LayoutToScreen(at), screenHeight), {ts.x * p.scale.x, ts.y * p.scale.y}, p.rotation, c);
}

void UIText::OnDestroy() { texture_.Drop(GetEngine().Renderer()); }

UIGraphic* UIButton::Target() const { return targetGraphic ? targetGraphic : GetComponent<UIGraphic>(); }

// The tint shows only while the touch is held and over the button; pressed_ stays true when it
// slides off.
void UIButton::SetPressed(bool pressed, bool over) {
  pressed_ = pressed;
  if (UIGraphic* g = Target()) g->pressTint = pressed && over ? pressedTint : Color{1, 1, 1, 1};
}

// A button disabled in mid-press would otherwise keep its tint when it is enabled again.
void UIButton::OnDisable() { SetPressed(false, false); }

}  // namespace engine
