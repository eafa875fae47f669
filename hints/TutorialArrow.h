// The arrow showing which way the rope wraps the first circle, and the hand
// that invites a tap on the first circle to reverse it (see TutorialHand.h).
#pragma once
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "hints/TutorialHand.h"

namespace engine {
class SpriteRenderer;
}
namespace Geometry {
class Circle;
}

class TutorialArrow : public engine::Component {
 public:
  static constexpr float kFlipSeconds = 0.5f;
  static constexpr float kFadeOutSeconds = 0.5f;
  static constexpr float kRestAlpha = 0.5f;

  /// Set when built; the arrow is drawn turning counter-clockwise, so x scale -1 shows clockwise.
  engine::SpriteRenderer* ArrowSprite = nullptr;
  engine::Ref<Geometry::Circle> _firstCircle;

  bool Rotation() const { return _rotation; }
  bool FadingOut() const { return _isFadingOut; }
  float Alpha() const;
  void OnChange(bool clockwise);

  void OnStart() override;
  void OnFixedUpdate() override;
  void OnDestroy() override;

 private:
  engine::Routine Flip();
  engine::Routine FadeOut();
  bool _isFadingOut = false;
  bool _rotation = true;
  engine::RoutineHandle _flip;
  ReversalListener _reversals;
};

class ArrowTutorialHand : public engine::Component {
 public:
  /// Seconds of one tap of the animated hand, and how fast it fades in and out.
  static constexpr float kTapSeconds = 0.9f;
  static constexpr float kFadeRate = 4;

  engine::Ref<Geometry::Circle> _firstCircle;

  /// The "Active" flag: the animated hand shows while it is true.
  bool Active() const { return _activeFlag; }
  bool Pressed() const { return _pressed; }
  float Alpha() const { return _alpha; }
  /// The player reversed the first circle.
  void OnChange() { _pressed = true; }

  void OnStart() override;
  void OnUpdate() override;
  void OnDestroy() override;

 private:
  engine::SpriteRenderer* _sprite = nullptr;
  bool _pressed = false;
  bool _activeFlag = false;
  float _alpha = 0;
  float _tapTime = 0;
  engine::Vec3 _baseScale{1, 1, 1};
  ReversalListener _reversals;
};
