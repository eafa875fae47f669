// Canvas scale and the anchored layout of RectTransforms.
#include <cmath>

#include "engine/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

/// Maps canvas layout points to drawn canvas points: t + R(rot) (s * p).
struct Affine {
  Vec2 t;
  float rot = 0;  // degrees
  Vec2 s{1, 1};
  // The order matters: scale, then turn, then shift. With s (2, 1), rot 90 and t (10, 0), the
  // point (3, 0) becomes (6, 0), then (0, 6), then (10, 6).
  Vec2 Apply(Vec2 p) const {
    float c = std::cos(rot * kDeg2Rad), sn = std::sin(rot * kDeg2Rad);
    Vec2 q{p.x * s.x, p.y * s.y};
    return {t.x + c * q.x - sn * q.y, t.y + sn * q.x + c * q.y};
  }
  // Undoes Apply backwards: takes off t, turns by -rot, then divides by the scale. An axis scaled
  // to zero gives 0, which avoids the division.
  Vec2 Inverse(Vec2 p) const {
    float c = std::cos(rot * kDeg2Rad), sn = std::sin(rot * kDeg2Rad);
    Vec2 d = p - t;
    Vec2 q{c * d.x + sn * d.y, -sn * d.x + c * d.y};
    return {s.x != 0 ? q.x / s.x : 0, s.y != 0 ? q.y / s.y : 0};
  }
};

Vec2 ScreenOf(const Component& c) { return c.GetEngine().ScreenSize(); }

// The parent rectangle: the parent RectTransform's, else the canvas's, else the screen.
Rect ParentLayout(const RectTransform& r) {
  if (RectTransform* p = r.ParentRect()) return p->LayoutRect();
  if (Canvas* c = r.GetCanvas()) {
    Vec2 s = c->Size();
    return {0, 0, s.x, s.y};
  }
  Vec2 s = ScreenOf(r);
  return {0, 0, s.x, s.y};
}

// Recurses up the ParentRect chain, multiplying scales and adding rotations on the way down.
Affine Visual(const RectTransform& r) {
  Affine parent;
  if (RectTransform* p = r.ParentRect()) parent = Visual(*p);
  Rect l = r.LayoutRect();
  Vec2 c{l.x + l.w * r.pivot.x, l.y + l.h * r.pivot.y};
  Affine out;
  out.s = {parent.s.x * r.scale.x, parent.s.y * r.scale.y};
  out.rot = parent.rot + r.rotation;
  Vec2 at = parent.Apply(c);
  Affine noT{{0, 0}, out.rot, out.s};
  // Picks t so that the pivot c lands exactly where the parent draws it, which makes scale and
  // rotation act about the pivot. With no parent, c (100, 50) and scale 2, t is (-100, -50) and c
  // maps to itself.
  out.t = at - noT.Apply(c);
  return out;
}

float PixelsPerUnit(const RectTransform& r) {
  Canvas* c = r.GetCanvas();
  // Without a canvas one unit is one pixel, which agrees with ParentLayout falling back to the
  // screen size.
  return c ? c->ScaleFactor() : 1.0f;
}

}  // namespace

float Canvas::ScaleFactor() const {
  Vec2 screen = GetEngine().ScreenSize();
  if (referenceSize.x <= 0 || referenceSize.y <= 0) return 1;
  // The tighter axis decides: 1080 x 1920 on a 1080 x 2400 screen gives min(1, 1.25) = 1, and
  // Size() is then 1080 x 2400.
  return std::min(screen.x / referenceSize.x, screen.y / referenceSize.y);
}

Vec2 Canvas::Size() const {
  float k = ScaleFactor();
  Vec2 screen = GetEngine().ScreenSize();
  // A screen with a zero side gives k = 0, so the reference size stands in for the division.
  return k > 0 ? screen / k : referenceSize;
}

void RectTransform::Place(Vec2 anchor, Vec2 pivotPoint, Vec2 position, Vec2 size) {
  anchorMin = anchorMax = anchor;
  pivot = pivotPoint;
  anchoredPosition = position;
  sizeDelta = size;
}

void RectTransform::Stretch(float left, float bottom, float right, float top) {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  pivot = {0.5f, 0.5f};
  // The centred pivot moves by half the difference of the insets. With left 20 and right 0 in a
  // parent 100 wide, the centre is 60 and the width 80, so the rectangle spans 20 to 100.
  anchoredPosition = {(left - right) * 0.5f, (bottom - top) * 0.5f};
  sizeDelta = {-(left + right), -(bottom + top)};
}

RectTransform* RectTransform::ParentRect() const {
  SceneObject* p = Owner()->Parent();
  // Looks at the direct parent only; one without a RectTransform ends the chain for layout,
  // transform and group alpha.
  return p ? p->GetComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::GetCanvas() const { return Owner()->GetComponentInParent<Canvas>(); }

Rect RectTransform::LayoutRect() const {
  // The canvas's own rectangle is the whole canvas.
  if (Canvas* own = Owner()->GetComponent<Canvas>()) {
    Vec2 s = own->Size();
    return {0, 0, s.x, s.y};
  }
  Rect p = ParentLayout(*this);
  Vec2 aMin{p.x + p.w * anchorMin.x, p.y + p.h * anchorMin.y};
  Vec2 aMax{p.x + p.w * anchorMax.x, p.y + p.h * anchorMax.y};
  // Equal anchors leave just sizeDelta; anchors 0 and 1 across 1080 with sizeDelta -40 give 1040.
  Vec2 size{aMax.x - aMin.x + sizeDelta.x, aMax.y - aMin.y + sizeDelta.y};
  Vec2 pivotAt{aMin.x + (aMax.x - aMin.x) * pivot.x + anchoredPosition.x + offset.x,
               aMin.y + (aMax.y - aMin.y) * pivot.y + anchoredPosition.y + offset.y};
  return {pivotAt.x - size.x * pivot.x, pivotAt.y - size.y * pivot.y, size.x, size.y};
}

RectTransform::Placement RectTransform::ScreenPlacement() const {
  Affine v = Visual(*this);
  Rect l = LayoutRect();
  float k = PixelsPerUnit(*this);
  Placement out;
  out.center = v.Apply(l.Center()) * k;
  // The size keeps the sign of the scale, so a mirrored widget has a negative size and ScreenRect
  // takes absolute values.
  out.size = {l.w * v.s.x * k, l.h * v.s.y * k};
  out.rotation = v.rot;
  out.scale = v.s;
  return out;
}

Vec2 RectTransform::LayoutToScreen(Vec2 canvasPoint) const { return Visual(*this).Apply(canvasPoint) * PixelsPerUnit(*this); }

Rect RectTransform::ScreenRect() const {
  Placement p = ScreenPlacement();
  // A 200 x 100 rectangle turned by 90 degrees has bounds of 100 x 200.
  float c = std::fabs(std::cos(p.rotation * kDeg2Rad)), s = std::fabs(std::sin(p.rotation * kDeg2Rad));
  float w = std::fabs(p.size.x) * c + std::fabs(p.size.y) * s;
  float h = std::fabs(p.size.x) * s + std::fabs(p.size.y) * c;
  return {p.center.x - w * 0.5f, p.center.y - h * 0.5f, w, h};
}

bool RectTransform::ContainsScreenPoint(Vec2 px) const {
  float k = PixelsPerUnit(*this);
  if (k <= 0) return false;
  // The point is taken back into layout space, so a turned rectangle can be tested as an upright
  // one.
  Vec2 local = Visual(*this).Inverse(px / k);
  return LayoutRect().Contains(local);
}

float RectTransform::GroupAlpha() const {
  float a = 1;
  for (const RectTransform* r = this; r; r = r->ParentRect()) a *= r->alpha;
  return a;
}

}  // namespace engine
