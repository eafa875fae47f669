// What the three modal panels share: they fade every graphic in to one alpha
// and out to none, and the fade asked for last is the one that finishes.
#pragma once
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Routine.h"

namespace engine {
class UIGraphic;
class SceneObject;
}  // namespace engine

/// A panel of the interface on its own scene object, inactive until shown.
class ModalPanel : public engine::Component {
 public:
  /// Seconds of each fade.
  static constexpr float kFadeSeconds = 0.5f;

  /// The alpha every graphic of the panel has when shown.
  float StartTransparency = 1;

  /// Fades the panel's graphics in from transparent; call once the panel is active.
  void FadeIn();
  /// Fades them out, then deactivates the panel. A FadeIn asked for meanwhile
  /// stops it, so a panel opened again stays open.
  void FadeOut();
  /// A fade is running.
  bool IsFading() const { return IsRoutineRunning(_fade); }

 protected:
  /// After the last step of a fade-in.
  virtual void OnShown() {}
  /// After the last step of a fade-out, just before the panel is deactivated.
  virtual void OnHidden() {}

 private:
  engine::Routine Fade(float fromAlpha, float toAlpha, bool hideAtEnd);
  engine::RoutineHandle _fade;
};
