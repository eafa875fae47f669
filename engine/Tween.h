// Tweens: a value eased from one end to the other over a duration, stepped by
// the frame time. Use one as a field stepped in OnUpdate, or run it as a timed
// routine with RunTween.
#pragma once
#include <functional>

#include "engine/Easing.h"
#include "engine/Math.h"
#include "engine/Routine.h"

namespace engine {

/// A float from `from` to `to` in `duration` seconds along `ease`.
struct Tween {
  float from = 0, to = 1;
  float duration = 0;
  Ease ease = Ease::Linear;
  float elapsed = 0;

  /// Advances by dt; a zero or negative duration ends at once.
  void Step(float dt) { elapsed += dt; }
  bool Done() const { return elapsed >= duration; }
  /// Progress 0..1 before easing.
  float Progress() const { return duration > 0 ? Clamp01(elapsed / duration) : 1.0f; }
  float Value() const { return LerpUnclamped(from, to, EaseValue(ease, Progress())); }
};

/// A routine that calls apply(value) every frame until the tween ends, then
/// once with the final value (so the end value is always reached exactly).
Routine RunTween(Tween tween, std::function<void(float)> apply);

}  // namespace engine
