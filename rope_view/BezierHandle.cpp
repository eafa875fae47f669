/*
 * Evaluates rope curve points at a fixed depth and lets a body-carrying handle be placed, stopped
 * and tied by springs sized from the rope's length.
 */
#include "rope_view/BezierHandle.h"

#include <cmath>

#include "engine/PhysicsComponents.h"

engine::Vec3 BezierHandle::Bezier::GetPoint(engine::Vec3 p0, engine::Vec3 p1, engine::Vec3 p2, float t) {
  t = engine::Clamp01(t);
  float u = 1 - t;
  // The weights sum to 1; at t = 0.5 they are 0.25, 0.5 and 0.25, so p1 counts for half.
  engine::Vec3 p = p0 * (u * u) + p1 * (2 * t * u) + p2 * (t * t);
  p.z = kDepth;
  return p;
}

engine::Vec3 BezierHandle::Bezier::GetPointStraight(engine::Vec3 p0, engine::Vec3 p1, float t) {
  engine::Vec3 p = engine::Lerp(p0, p1, t);
  p.z = kDepth;
  return p;
}

void BezierHandle::OnCreate() {
  _rigidbody2D = GetComponent<engine::Rigidbody2D>();
  _springJoints = Owner()->GetComponents<engine::SpringJoint2D>();
  for (auto* j : _springJoints) j->SetSpring(j->distance, kSpringDampingRatio, kSpringFrequency);
}

engine::Vec3 BezierHandle::Position() const { return Owner()->Position(); }

void BezierHandle::SetPosition(engine::Vec3 p) {
  if (std::isnan(p.x) || std::isnan(p.y)) return;
  Owner()->SetPosition({p.x, p.y, 0});
}

void BezierHandle::UpdateSpringDistances(float ropeLength) {
  // A rope length of 4 gives every joint a distance of 2.
  for (auto* j : _springJoints) j->SetDistance(ropeLength * 0.5f);
}

void BezierHandle::StopHandle() {
  if (_rigidbody2D) _rigidbody2D->SetVelocity({0, 0});
}
