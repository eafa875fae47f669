// The middle control point of a rope curve: a light physics body hung between
// the two ends on springs, so the drawn rope lags and sags like real slack.
#pragma once
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {
class Rigidbody2D;
class SpringJoint2D;
}  // namespace engine

/// The spring-hung middle control point of a BezierRope.
class BezierHandle : public engine::Component {
 public:
  /// The curve formulas; every point they give lies at depth z = -0.5.
  struct Bezier {
    static constexpr float kDepth = -0.5f;
    /// Quadratic curve (1 - t)^2 p0 + 2t(1 - t) p1 + t^2 p2, t clamped to [0, 1].
    static engine::Vec3 GetPoint(engine::Vec3 p0, engine::Vec3 p1, engine::Vec3 p2, float t);
    /// Straight line from p0 to p1, t clamped to [0, 1].
    static engine::Vec3 GetPointStraight(engine::Vec3 p0, engine::Vec3 p1, float t);
  };

  static constexpr float kSpringDampingRatio = 1;
  static constexpr float kSpringFrequency = 20;

  engine::Vec3 Position() const;
  /// Moves to (x, y, 0); a position whose x (or y) is not a number is ignored.
  void SetPosition(engine::Vec3 p);
  /// Each spring wants the handle half the rope's length from its end.
  void UpdateSpringDistances(float ropeLength);
  /// Velocity of the body = (0, 0).
  void StopHandle();
  engine::Rigidbody2D* Body() const { return _rigidbody2D; }
  const std::vector<engine::SpringJoint2D*>& SpringJoints() const { return _springJoints; }

  /// Takes the object's body and springs and sets every spring's damping and frequency.
  void OnCreate() override;

 private:
  std::vector<engine::SpringJoint2D*> _springJoints;
  engine::Rigidbody2D* _rigidbody2D = nullptr;
};
