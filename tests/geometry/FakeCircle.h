// A peg stand-in for the geometry tests: fixed centre, radius and tangents.
#pragma once
#include <functional>

#include "geometry/CircleShape.h"

/// Implements what the queries read of a peg; the arc bounds are a settable rule.
class FakeCircle : public Geometry::CircleShape {
 public:
  Geometry::Point Center{0.f, 0.f};
  float Radius = 1;
  bool Clockwise = false;
  Geometry::Line Outer;
  Geometry::Line Inner;
  /// Arc bounds rule; everything is in bounds by default.
  std::function<bool(const Geometry::Point&)> InBounds = [](const Geometry::Point&) { return true; };
  int InBoundsCalls = 0;

  FakeCircle() = default;
  FakeCircle(float x, float y, float radius, bool clockwise = false)
      : Center(x, y), Radius(radius), Clockwise(clockwise) {}

  const Geometry::Point& ShapeCenter() const override { return Center; }
  float ShapeRadius() const override { return Radius; }
  bool ShapeIsClockwise() const override { return Clockwise; }
  const Geometry::Line& ShapeOuterTangentToInfinity() const override { return Outer; }
  const Geometry::Line& ShapeInnerTangentToInfinity() const override { return Inner; }
  bool IntersectionIsInBounds(const Geometry::Point& p) override {
    ++InBoundsCalls;
    return InBounds(p);
  }
};
