// Fits an orthographic camera to the screen. Levels are laid out for a portrait
// 16:9 screen (height : width); a taller screen widens the view so the authored
// width stays visible, a wider one keeps the authored height, which leaves the
// authored width visible too. The fit is redone when the window changes shape.
// Also runs the eased zooms of the main camera.
#pragma once
#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/EaseCurve.h"

/// On every camera: the main camera of scene 0 and each scene's own camera.
class CameraScaler : public engine::Component {
 public:
  /// Height over width of the screen the levels are laid out for.
  static constexpr float kReferenceAspect = 1.7777778f;

  /// Easing of zooms started without a curve.
  EaseCurve CameraScaleCurve = EaseCurve::EaseInOut();
  /// Easing of the zoom back when the in-game menu closes.
  EaseCurve CameraReturnScaleCruve = EaseCurve::EaseInOut();
  /// The fitted half-height; zooms return to it.
  float OriginalScale = 0;

  /// (screen height / width) / 16:9 for the running screen.
  static float ScreenRatio();
  static float ScreenRatio(engine::Vec2 screenPx);
  /// max(r, 1): how much taller than 16:9 the screen is.
  static float ScalerVariable();
  static float ScalerVariable(engine::Vec2 screenPx);

  /// Eases the half-height from where it is to targetSize; curve values are not clamped.
  engine::Routine SmoothScaler(float duration, float targetSize, EaseCurve curve);
  /// The same with CameraScaleCurve.
  engine::Routine SmoothScaler(float duration, float targetSize);

  engine::Camera* GetCamera() const { return _camera.get(); }

  void OnCreate() override;
  void OnUpdate() override;

 private:
  engine::Ref<engine::Camera> _camera;
  engine::Vec2 _fittedScreen;
  float _fittedScaler = 1;
};
