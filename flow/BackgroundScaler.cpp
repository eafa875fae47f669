/*
 * Keeps a background sprite covering the view by rescaling it relative to its last fit. Creation
 * applies the screen factor and margin once; later updates multiply the current scale by new fit
 * over old, so the remembered screen, factor and zoom must match what the scale already contains.
 */
#include "flow/BackgroundScaler.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Renderers.h"
#include "flow/CameraScaler.h"
#include "flow/MainCamera.h"

// For a positive ratio the result is at least 1: 0.8 and 1.25 both give 1.25.
float BackgroundScaler::ScalerVariable(engine::Vec2 px) {
  float r = CameraScaler::ScreenRatio(px);
  return r < 1 ? 1 / r : r;
}

float BackgroundScaler::ScalerVariable() {
  auto* e = engine::Engine::Current();
  return ScalerVariable(e ? e->ScreenSize() : engine::Vec2{540, 960});
}

float BackgroundScaler::ZoomOut(const engine::Camera* camera, const CameraScaler* scaler) {
  if (!camera || !scaler || !(scaler->OriginalScale > 0)) return 1;
  // Zooming in never shrinks the background: size 12.5 over a fitted 5 gives 2.5, size 4 gives 1.
  return std::max(1.0f, camera->orthographicSize / scaler->OriginalScale);
}

engine::SceneObject* AddBackgroundGradient(engine::Engine& e, engine::Scene& scene, engine::SceneObject* camera) {
  // Authored for the 9:16 view of a half-height of 5; the scaler grows it from there.
  constexpr float kAuthoredHalfHeight = 5;
  engine::SceneObject* bg = e.CreateObject("BgGradient", &scene);
  if (camera) bg->SetParent(camera, false);
  bg->SetLocalPosition({0, 0, 20});
  auto* sprite = bg->AddComponent<engine::SpriteRenderer>();
  engine::ShapeDesc gradient;
  gradient.kind = engine::ShapeKind::VerticalGradient;
  gradient.from = {0.16f, 0.18f, 0.30f, 1};
  gradient.to = {0.06f, 0.07f, 0.11f, 1};
  sprite->sprite = engine::Sprite::Shape(gradient, {2 * kAuthoredHalfHeight * 9.0f / 16.0f, 2 * kAuthoredHalfHeight});
  sprite->sortingLayer = "Background";
  // Added last because OnCreate reads the parent for its camera and moves the local z from 20 to
  // 21.
  bg->AddComponent<BackgroundScaler>();
  return bg;
}

void BackgroundScaler::OnCreate() {
  engine::SceneObject* parent = Owner()->Parent();
  engine::Camera* own = parent ? parent->GetComponent<engine::Camera>() : nullptr;
  _camera = own ? own : MainCamera::Instance();
  _fittedScreen = GetEngine().ScreenSize();
  _fittedScaler = ScalerVariable(_fittedScreen);
  engine::SceneObject* o = Owner();
  o->SetLocalScale(o->LocalScale() * (_fittedScaler * kMargin));
  engine::Vec3 p = o->LocalPosition();
  o->SetLocalPosition({p.x, p.y, p.z + 1});
}

void BackgroundScaler::OnUpdate() {
  engine::Vec2 screen = GetEngine().ScreenSize();
  engine::Camera* camera = _camera.get();
  if (camera && !_scaler) _scaler = camera->GetComponent<CameraScaler>();
  float zoom = ZoomOut(camera, _scaler.get());
  if (screen == _fittedScreen && zoom == _zoom) return;
  float scaler = ScalerVariable(screen);
  // The margin is already in the scale, so it is left out here. Zoom 1 to 2.5 on an unchanged
  // screen multiplies by 2.5, and the way back by 0.4.
  Owner()->SetLocalScale(Owner()->LocalScale() * ((scaler * zoom) / (_fittedScaler * _zoom)));
  _fittedScreen = screen;
  _fittedScaler = scaler;
  _zoom = zoom;
}
