#include "rope_view/BezierControlPoint.h"

#include <cmath>

#include "engine/PhysicsComponents.h"

engine::Vec3 BezierControlPoint::Position() const { return Owner()->Position(); }

void BezierControlPoint::SetPosition(engine::Vec3 p) {
  // A far end inside a circle has no tangent point; keep the last good place.
  if (std::isnan(p.x) || std::isnan(p.y)) return;
  Owner()->SetPosition({p.x, p.y, 0});
}

engine::Rigidbody2D* BezierControlPoint::Body() const { return GetComponent<engine::Rigidbody2D>(); }
