/*
 * Keeps a sprite's scale matched to screen shape and camera zoom. OnCreate applies the first fit
 * and records it; OnUpdate then multiplies the current scale by the new fit over the recorded one,
 * so the authored size and margin carry through. The recorded factors must therefore equal what
 * the scale already contains.
 */
#include "flow/BackgroundScaler.h"

#include <algorithm>

#include "engine/Engine.h"
#include "flow/CameraScaler.h"
#include "flow/MainCamera.h"

float BackgroundScaler::ScalerVariable(engine::Vec2 px) {
  float r = CameraScaler::ScreenRatio(px);
  // Never below 1: ratios 0.8 and 1.25 both give 1.25.
  return r < 1 ? 1 / r : r;
}

float BackgroundScaler::ScalerVariable() {
  auto* e = engine::Engine::Current();
  return ScalerVariable(e ? e->ScreenSize() : engine::Vec2{540, 960});
}

float BackgroundScaler::ZoomOut(const engine::Camera* camera, const CameraScaler* scaler) {
  // The negated test also turns a NaN fitted size into 1.
  if (!camera || !scaler || !(scaler->OriginalScale > 0)) return 1;
  return std::max(1.0f, camera->orthographicSize / scaler->OriginalScale);
}

void BackgroundScaler::OnCreate() {
  _camera = MainCamera::Instance();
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
  Owner()->SetLocalScale(Owner()->LocalScale() * ((scaler * zoom) / (_fittedScaler * _zoom)));
  _fittedScreen = screen;
  _fittedScaler = scaler;
  _zoom = zoom;
}
