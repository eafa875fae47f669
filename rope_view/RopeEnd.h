// The grab area on the free end of a rope piece, with its reminder hand.
#pragma once
#include "board/BoardViews.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Routine.h"

namespace engine {
class CircleCollider2D;
}
class Hand;
class Rope;

/// Sits on its rope's free end (Line P2) as a circular grab area on the physics
/// layer "RopeEnd"; shows a hand after the current rope has been left alone for 5 s.
class RopeEnd : public engine::Component, public RopeEndView {
 public:
  /// Idle time after which the reminder hand is shown.
  static constexpr float kIdleSeconds = 5;
  /// Where the hand's picture sits from the end, in the hand's own units: below
  /// and a little to the right, fingertip just short of the end.
  static constexpr engine::Vec2 kHandOffset{0.07f, -0.52f};

  /// Keeps the rope, sizes the grab area from the camera and, one frame later
  /// (or once the level controller has swapped this level in), makes the hand
  /// where the level has one.
  void Init(Rope* rope) override;
  /// Whether a level shows reminder hands: not level 1 (it has its own
  /// tutorial hand) and not without a level controller (-1).
  static bool LevelHasHand(int levelIndex) { return levelIndex != 1 && levelIndex != -1; }
  /// Makes the child "Hand" now if there is none yet (Init does it one frame
  /// later where the level has hands); returns the hand.
  Hand* CreateHand();
  /// Shows or hides the hand if there is one.
  void DisplayHand();
  void HideHand();
  Rope* GetRope() const { return _rope; }
  /// The reminder hand, or null before it is made or on levels without one.
  Hand* GetHand() const { return _hand; }
  /// Seconds the current rope has been left untouched.
  float IdleTime() const { return _timer; }

  void OnUpdate() override;
  void OnLateUpdate() override;

 private:
  engine::Routine CreateHandNextFrame();

  Rope* _rope = nullptr;
  engine::CircleCollider2D* _circleCollider2D = nullptr;
  float _timer = 0;
  Hand* _hand = nullptr;
};

/// The grab area of a rope piece, or null.
RopeEnd* RopeEndOfPiece(const Rope& rope);

