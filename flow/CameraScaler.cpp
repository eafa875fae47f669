/*
 * Scales the camera's half-height by how much taller than the reference shape the screen is, and
 * rescales it when the screen size changes. OnCreate records the screen and factor it fitted;
 * OnUpdate compares against them, so later changes are relative to the last fit.
 */
#include "flow/CameraScaler.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Time.h"

namespace {
engine::Vec2 CurrentScreen() {
  auto* e = engine::Engine::Current();
  return e ? e->ScreenSize() : engine::Vec2{540, 960};
}
}  // namespace

float CameraScaler::ScreenRatio(engine::Vec2 px) {
  // A screen without area counts as the reference shape, which also avoids dividing by zero.
  if (px.x <= 0 || px.y <= 0) return 1;
  return (px.y / px.x) / kReferenceAspect;
}
float CameraScaler::ScreenRatio() { return ScreenRatio(CurrentScreen()); }
float CameraScaler::ScalerVariable(engine::Vec2 px) { return std::max(ScreenRatio(px), 1.0f); }
float CameraScaler::ScalerVariable() { return ScalerVariable(CurrentScreen()); }

void CameraScaler::OnCreate() {
  _camera = GetComponent<engine::Camera>();
  _fittedScreen = CurrentScreen();
  _fittedScaler = ScalerVariable(_fittedScreen);
  if (_camera) {
    _camera->orthographicSize *= _fittedScaler;
    OriginalScale = _camera->orthographicSize;
  }
}

void CameraScaler::OnUpdate() {
  // A window turned or resized: refit, keeping any zoom in proportion.
  engine::Vec2 screen = CurrentScreen();
  if (screen == _fittedScreen) return;
  float scaler = ScalerVariable(screen);
  // Going from factor 1.25 to 1 gives 0.8: a fitted size of 6.25 returns to 5, and a zoom at 3.125
  // becomes 2.5.
  float change = scaler / _fittedScaler;
  _fittedScreen = screen;
  _fittedScaler = scaler;
  if (!_camera || change == 1) return;
  _camera->orthographicSize *= change;
  OriginalScale *= change;
}

engine::Routine CameraScaler::SmoothScaler(float duration, float targetSize, EaseCurve curve) {
  float timer = duration;
  float start = _camera ? _camera->orthographicSize : targetSize;
  while (timer > 0) {
    if (!_camera) co_return;
    _camera->orthographicSize = start + (targetSize - start) * curve.Evaluate((duration - timer) / duration);
    timer -= engine::Time::DeltaTime();
    co_await engine::Wait::NextFrame();
  }
  // The loop's last step is taken before the timer runs out, so this lands exactly on the target.
  // A duration of 0 jumps straight here.
  if (_camera) _camera->orthographicSize = targetSize;
}

engine::Routine CameraScaler::SmoothScaler(float duration, float targetSize) {
  return SmoothScaler(duration, targetSize, CameraScaleCurve);
}
