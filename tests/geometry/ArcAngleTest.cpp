#include <gtest/gtest.h>

#include "FakeCircle.h"
#include "geometry/Geometry.h"

using Geometry::Point;
using G = Geometry::Geometry;

namespace {
// Directions around a centre at (1, 1), so that the centre offset is exercised.
Point At(float dx, float dy) { return Point(1 + dx, 1 + dy); }

struct ArcCase {
  const char* name;
  Point a, b;
  float arc;        // clockwise sweep from a to b
  float clockwise;  // SignedArcAngle on a clockwise circle
};

const ArcCase kArcCases[] = {
    {"same direction", At(1, 0), At(2, 0), 0, 360},
    {"quarter clockwise", At(1, 0), At(0, -1), 90, 270},
    {"quarter counter-clockwise", At(1, 0), At(0, 1), 270, 90},
    {"half turn", At(1, 0), At(-3, 0), 180, 180},
    {"eighth clockwise", At(0, 2), At(1, 1), 45, 315},
    {"a at the centre", At(0, 0), At(0, 1), 0, 360},
};
}  // namespace

TEST(GeometryArcAngle, ClockwiseSweepFromAToB) {
  FakeCircle c(1, 1, 1);
  for (const ArcCase& k : kArcCases) EXPECT_NEAR(G::ArcAngle(c, k.a, k.b), k.arc, 1e-3f) << k.name;
}

TEST(GeometryArcAngle, SignedFollowsTheCirclesWinding) {
  FakeCircle ccw(1, 1, 1, false);
  FakeCircle cw(1, 1, 1, true);
  for (const ArcCase& k : kArcCases) {
    EXPECT_NEAR(G::SignedArcAngle(ccw, k.a, k.b), k.arc, 1e-3f) << k.name;
    EXPECT_NEAR(G::SignedArcAngle(cw, k.a, k.b), k.clockwise, 1e-3f) << k.name;
  }
}
