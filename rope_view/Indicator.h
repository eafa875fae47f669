// The attach indicator at the rope's free end: a sprite that fades in when it
// is switched on and fades out before it is switched off.
#pragma once
#include "board/BoardViews.h"
#include "engine/Component.h"
#include "engine/Routine.h"

namespace engine {
class SpriteRenderer;
}

class Indicator : public engine::Component, public RopeIndicatorView {
 public:
  /// Fade length in seconds (authored); 0 or less shows and hides at once.
  float _time = 0.25f;

  /// Shows with a fade-in, or fades out and hides.
  void SetActive(bool enable);
  engine::SpriteRenderer* Renderer() const { return _renderer; }

  void OnCreate() override;
  void OnEnable() override;

 private:
  engine::Routine FadeIn();
  engine::Routine FadeOut();
  void SetAlpha(float a);

  engine::SpriteRenderer* _renderer = nullptr;
  engine::RoutineHandle _fadeIn;
  engine::RoutineHandle _fadeOut;
};
