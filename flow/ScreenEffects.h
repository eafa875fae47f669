// The level controller's screen effects: the dimming behind panels (with the
// main camera's blur), the sparkles and the vignette pulse of a win.
#pragma once
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Template.h"

namespace engine {
class Component;
class SceneObject;
}  // namespace engine

/// Owned by the level controller, whose routines run its fades. The static
/// entry points act on the running game's controller, and do nothing without one.
class ScreenEffects {
 public:
  /// Seconds of every dimming fade.
  static constexpr float kDimSeconds = 0.3f;
  /// Seconds the sparkles of a win live.
  static constexpr float kSparklesSeconds = 7;

  explicit ScreenEffects(engine::Component& host) : _host(host) {}

  // Scene data.
  engine::Color GameWinVignetteColor{1, 0.66f, 0.42f, 0.55f};
  float GameWinVignetteAnimationDuration = 1.5f;
  /// The dimming sprite (over the level, under the panels).
  engine::Ref<engine::SceneObject> TransparentSpriteForBlur;
  engine::Template SparklesPrefab;

  /// Dims the screen to `alpha` (of 255) and blurs the main camera.
  static void ActivateBlur(int alpha);
  static void ActivateBlur() { ActivateBlur(140); }
  static void DeActivateBlur();
  /// Opacity of the dimming sprite now (0 when it is off or missing).
  static float DimAlpha();
  /// The win's sparkles over `at` (the level camera's place); null without a template.
  engine::SceneObject* AddSparkles(engine::Vec3 at);
  /// The win's vignette pulse on the main camera (none with reduced motion).
  static void PlayGameWinVignetteAnimation();

 private:
  static ScreenEffects* Running();
  void Dim(engine::Color target, bool switchOff);
  engine::Routine DimFade(engine::Color target, bool switchOff);
  engine::Routine VignettePulse();

  engine::Component& _host;
  engine::RoutineHandle _dimRoutine;
  engine::RoutineHandle _vignetteRoutine;
  bool _vignetteRunning = false;
  engine::Color _vignetteBefore{0, 0, 0, 0};
};
