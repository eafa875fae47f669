// One end of a rope curve: an object with a 2D rigid body that the board places
// (kinematic) or that falls freely once the piece is cut off (dynamic).
#pragma once
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {
class Rigidbody2D;
}

/// An end control point of a BezierRope.
class BezierControlPoint : public engine::Component {
 public:
  engine::Vec3 Position() const;
  /// Moves to (x, y, 0); a position whose x (or y) is not a number is ignored.
  void SetPosition(engine::Vec3 p);
  /// The rigid body on this object, or null.
  engine::Rigidbody2D* Body() const;
};
