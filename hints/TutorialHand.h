// The tutorial components of the first levels. Each watches the board every
// frame and shows or hides its own sprite; none is called by other code.
//
// - TutorialHand: "grab the rope end": pulses beside the free end of the first
//   circle's rope while the player is not holding the rope and its circle is not wrapped.
// - MovingTutorialHand: "drag round this circle": while the player holds the
//   rope, a hand sweeps a quarter turn about a pivot, fades and starts again.
// - NextMovingTutorialHand: the same for the next circle, once the previous one is wrapped.
// - TutorialArrow: which way the rope wraps the first circle; flips when it is reversed.
// - ArrowTutorialHand: "tap the first circle to reverse it", until it has been reversed once.
#pragma once
#include <functional>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace engine {
class SceneObject;
class SpriteRenderer;
}  // namespace engine
namespace Geometry {
class Circle;
}

/// Hears the first circle's reversals (its new direction, true = clockwise)
/// until stopped; the components that teach the direction keep one each.
class ReversalListener {
 public:
  void Listen(Geometry::Circle* firstCircle, std::function<void(bool)> onChange);
  void Stop();

 private:
  engine::Ref<Geometry::Circle> _circle;
  int _id = -1;
};

class TutorialHand : public engine::Component {
 public:
  /// Set when built: the circle the player is to wrap first.
  engine::Ref<Geometry::Circle> _nextCircle;

  float Alpha() const;
  void OnCreate() override;
  void OnUpdate() override;

 private:
  engine::SpriteRenderer* _handSprite = nullptr;
  float _alpha = 0;
  float _sign = 0;
};

class MovingTutorialHand : public engine::Component {
 public:
  enum class HandState { Moving = 0, FadingIn = 1, FadingOut = 2 };
  /// Degrees per second of the sweep.
  static constexpr float kSweepSpeed = 90;

  /// Set when built: the centre of the sweep (the hand's picture hangs from it),
  /// the hand's sprite, the circle it teaches and the level's first circle.
  engine::Ref<engine::SceneObject> Pivot;
  engine::SpriteRenderer* HandSprite = nullptr;
  engine::Ref<Geometry::Circle> _circle;
  engine::Ref<Geometry::Circle> _firstCircle;

  HandState State() const { return _handState; }
  bool Rotation() const { return _rotation; }
  bool IsActive() const { return _active; }
  float Alpha() const;
  /// The first circle was reversed: mirror the hand and sweep the new way.
  void OnChange(bool clockwise);

  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;
  void OnDestroy() override;

 protected:
  /// Decides whether the hand may show this frame.
  virtual void SetActive();
  bool _active = false;

 private:
  /// Turns the hand back against its pivot's turn, so that the picture stays upright.
  void KeepUpright();
  void Fade(float delta);
  HandState _handState = HandState::FadingIn;
  bool _rotation = true;
  ReversalListener _reversals;
};

class NextMovingTutorialHand : public MovingTutorialHand {
 public:
  /// Set when built: the circle of the step before.
  engine::Ref<Geometry::Circle> _previousCircle;

 protected:
  void SetActive() override;
};

/// On each tutorial hand's picture: keeps the hand a finger's size on any
/// screen. The board fits a portrait 16:9 view; on a wider screen (landscape)
/// it fits the height and comes out small against the screen, so the hand
/// grows to keep the share of the screen's short side it has in portrait. It
/// grows about its fingertip, which stays where it points.
class TutorialHandSize : public engine::Component {
 public:
  /// How much larger than authored the hand is drawn on a screen of this size
  /// in pixels: 1 on a portrait screen of 16:9 or taller, 16:9 on a landscape one.
  static float ScaleFor(engine::Vec2 screenPx);

  /// Where the fingertip is in the picture's parent; set when built.
  engine::Vec2 Tip;
  /// Centre to fingertip of the picture at its authored size; set when built.
  float FingertipFromCentre = 0;

  float Scale() const { return _scale; }
  void OnCreate() override { Fit(); }
  void OnUpdate() override { Fit(); }

 private:
  void Fit();
  float _scale = 0;
};
