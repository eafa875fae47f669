// Draws one rope piece as a quadratic curve whose middle control point is a
// small physics body hung between the two ends on springs.
#pragma once
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {
class LineRenderer;
}

class BezierControlPoint;
class BezierHandle;

class BezierRope : public engine::Component {
 public:
  static constexpr int BEZIER_ITERATION = 20;

  /// Ends at p0 and p1, the handle midway.
  void InitRope(engine::Vec3 p0, engine::Vec3 p1);
  /// Ends at p0 and p1; the handle follows on its springs (slack).
  void UpdateRope(engine::Vec3 p0, engine::Vec3 p1);
  /// Ends at p0 and p1 and the handle back at the midpoint (taut).
  void UpdateAttachedRope(engine::Vec3 p0, engine::Vec3 p1);
  void EnableRope();
  void DisableRope();
  bool IsActive = false;
};
