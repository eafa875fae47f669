#include "flow/BackgroundScaler.h"

#include "engine/Engine.h"
#include "flow/CameraScaler.h"
#include "flow/MainCamera.h"

float BackgroundScaler::ScalerVariable(engine::Vec2 px) {
  float r = CameraScaler::ScreenRatio(px);
  return r < 1 ? 1 / r : r;
}

float BackgroundScaler::ScalerVariable() {
  auto* e = engine::Engine::Current();
  return ScalerVariable(e ? e->ScreenSize() : engine::Vec2{540, 960});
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
  if (screen == _fittedScreen) return;
  float scaler = ScalerVariable(screen);
  Owner()->SetLocalScale(Owner()->LocalScale() * (scaler / _fittedScaler));
  _fittedScreen = screen;
  _fittedScaler = scaler;
}
