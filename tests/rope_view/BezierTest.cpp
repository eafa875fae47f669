// The curve formulas.
#include <gtest/gtest.h>

#include <cmath>

#include "rope_view/BezierHandle.h"

namespace {
using engine::Vec3;
using Bezier = BezierHandle::Bezier;

// Checks the two curve formulas against points worked out by hand, to within 1e-5 on each axis. In
// both tables the expected z is -0.5 whatever depth the inputs have, and values of t outside 0 to
// 1 must give the nearer end. The last test sets one formula against the other.
void ExpectVec(Vec3 got, Vec3 want) {
  EXPECT_NEAR(got.x, want.x, 1e-5f);
  EXPECT_NEAR(got.y, want.y, 1e-5f);
  EXPECT_NEAR(got.z, want.z, 1e-5f);
}

TEST(BezierFormulas, QuadraticCurveThroughItsEndsAndPulledByTheMiddle) {
  const Vec3 p0{0, 0, 0}, p1{2, 4, 0}, p2{4, 0, 3};
  struct Case {
    float t;
    Vec3 want;
  } cases[] = {
      {0, {0, 0, -0.5f}},
      {1, {4, 0, -0.5f}},
      // (1-t)^2 p0 + 2t(1-t) p1 + t^2 p2 at t = 0.5 is 0.25 p0 + 0.5 p1 + 0.25 p2.
      {0.5f, {2, 2, -0.5f}},
      {0.25f, {0.5625f * 0 + 0.375f * 2 + 0.0625f * 4, 0.375f * 4, -0.5f}},
      // t is clamped.
      {-1, {0, 0, -0.5f}},
      {2, {4, 0, -0.5f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.t);
    ExpectVec(Bezier::GetPoint(p0, p1, p2, c.t), c.want);
  }
}

TEST(BezierFormulas, StraightIsTheClampedLerpAtRopeDepth) {
  const Vec3 p0{1, 1, 7}, p1{3, -1, 7};
  struct Case {
    float t;
    Vec3 want;
  } cases[] = {
      {0, {1, 1, -0.5f}}, {0.5f, {2, 0, -0.5f}}, {1, {3, -1, -0.5f}}, {-0.5f, {1, 1, -0.5f}}, {1.5f, {3, -1, -0.5f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.t);
    ExpectVec(Bezier::GetPointStraight(p0, p1, c.t), c.want);
  }
}

TEST(BezierFormulas, MiddleOnTheChordGivesAStraightCurve) {
  const Vec3 p0{-2, 1}, p2{4, 4};
  for (int i = 0; i <= 20; ++i) {
    float t = i / 20.f;
    // With the middle at (p0 + p2) / 2 the quadratic reduces to (1-t) p0 + t p2, so both formulas
    // agree at the same t and not merely on the same line. At t = 0.5 both give (1, 2.5). This is
    // why a handle on the midpoint draws a taut rope.
    ExpectVec(Bezier::GetPoint(p0, (p0 + p2) * 0.5f, p2, t), Bezier::GetPointStraight(p0, p2, t));
  }
}

}  // namespace
