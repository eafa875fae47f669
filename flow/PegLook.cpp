/*
 * Builds a peg's marks as child sprites and colours them from the palette the settings choose.
 * Dress creates the marks and paints them once; after that the listener added in OnStart repaints
 * when the settings change, and OnUpdate switches the wrapped dot by the circle's flags. A mark
 * the peg does not need stays null, and Paint skips it.
 */
#include "flow/PegLook.h"

#include "board/Circle.h"
#include "engine/Engine.h"
#include "engine/Renderers.h"
#include "flow/PrefabManager.h"
#include "flow/Settings.h"

namespace {

// The mark is a child of the peg with a 1 by 1 sprite, so `scale` is its size in the peg's local
// units.
engine::SpriteRenderer* Mark(engine::Engine& e, engine::Scene& scene, engine::SceneObject* peg, const char* name,
                             const char* file, float scale, engine::ShapeDesc fallback, int order) {
  engine::SceneObject* o = e.CreateObject(name, &scene);
  o->SetParent(peg, false);
  o->SetLocalScale({scale, scale, 1});
  auto* s = o->AddComponent<engine::SpriteRenderer>();
  s->sprite = PrefabManager::GameSprite(file, {1, 1}, fallback);
  s->sortingLayer = "Circles";
  s->sortingOrder = order;
  return s;
}

engine::ShapeDesc Ring(float thickness) {
  engine::ShapeDesc d;
  d.kind = engine::ShapeKind::Ring;
  d.ringThickness = thickness;
  return d;
}

}  // namespace

const PegPalette& PegPalette::Usual() {
  static const PegPalette p{{0.95f, 0.45f, 0.35f, 1}, {0.93f, 0.78f, 0.38f, 1}, {0.55f, 0.62f, 0.75f, 1},
                            {0.06f, 0.07f, 0.12f, 0.35f}};
  return p;
}

// Orange against sky blue stays apart for every common colour vision.
const PegPalette& PegPalette::ColourSafe() {
  static const PegPalette p{{0.90f, 0.62f, 0.00f, 1}, {0.34f, 0.71f, 0.91f, 1}, {0.70f, 0.70f, 0.72f, 1},
                            {0.05f, 0.06f, 0.10f, 0.4f}};
  return p;
}

// Multiplies each channel by 1 - depth: a depth of 0.38 takes a red of 0.95 to 0.589. The face's
// own alpha is dropped.
engine::Color PegPalette::Shade(engine::Color face, float depth) {
  float k = 1 - depth;
  return {face.r * k, face.g * k, face.b * k, 1};
}

const PegPalette& PegPalette::Current() { return Settings::ColourSafe() ? ColourSafe() : Usual(); }

PegLook* PegLook::Dress(engine::Engine& e, engine::Scene& scene, engine::SceneObject* peg,
                        engine::SpriteRenderer* body, bool first, bool solid, bool hasSiblings) {
  auto* look = peg->AddComponent<PegLook>();
  look->body = body;
  look->first = first;
  look->solid = solid;
  // Marks sit above the peg's own sprite and below the aura (2) and the highlight (1)
  // by drawing on the body's order; equal orders keep creation order.
  if (first) look->start = Mark(e, scene, peg, "StartMark", "peg_start.png", 1, Ring(0.25f), 0);
  if (solid) look->hatch = Mark(e, scene, peg, "Hatch", "peg_hatch.png", 1, Ring(0.5f), 0);
  // Inside the rim band of a wrapped peg, outside the start ring.
  if (hasSiblings) look->sibling = Mark(e, scene, peg, "SiblingMark", "peg_sibling.png", 0.74f, Ring(0.1f), 0);
  engine::ShapeDesc dot;
  dot.kind = engine::ShapeKind::Disc;
  look->wrapped = Mark(e, scene, peg, "WrappedMark", "peg_wrapped.png", 1, dot, 0)->Owner();
  look->wrapped->SetActive(false);
  // Must follow the marks, since Paint colours only what is already set; rim is still null here
  // and waits for a later Paint.
  look->Paint();
  return look;
}

void PegLook::OnStart() {
  circle_ = Owner()->GetComponent<Geometry::Circle>();
  listener_ = Settings::Changed().Add([this] { Paint(); });
}

void PegLook::OnDestroy() {
  // -1 means OnStart never registered; otherwise the listener holds `this` and must not outlive
  // the look.
  if (listener_ >= 0) Settings::Changed().Remove(listener_);
}

void PegLook::OnUpdate() {
  // The first peg keeps its own mark; every other wrapped peg shows the dot.
  bool show = circle_ && circle_->IsUsed && !circle_->IsFirstCircle;
  if (wrapped && wrapped->ActiveSelf() != show) wrapped->SetActive(show);
}

engine::Color PegLook::Face() const {
  const PegPalette& p = PegPalette::Current();
  // First wins over solid: a peg that is both gets the first colour and still carries its stripes.
  return first ? p.first : solid ? p.solid : p.free;
}

void PegLook::Paint() {
  const PegPalette& p = PegPalette::Current();
  engine::Color face = Face();
  if (body) body->color = face;
  if (start) start->color = PegPalette::Shade(face, PegPalette::kStartDepth);
  // Taken straight from the palette, because Shade would force the alpha to 1 and the stripes
  // would cover the face.
  if (hatch) hatch->color = p.hatch;
  if (sibling) sibling->color = PegPalette::Shade(face, PegPalette::kSiblingDepth);
  if (wrapped)
    if (auto* s = wrapped->GetComponent<engine::SpriteRenderer>())
      s->color = PegPalette::Shade(face, PegPalette::kWrappedDepth);
  // Shade returns alpha 1, so the rim's present alpha is put back to leave a running highlight
  // fade undisturbed.
  if (rim) rim->color = PegPalette::Shade(face, PegPalette::kRimDepth).WithAlpha(rim->color.a);
}
