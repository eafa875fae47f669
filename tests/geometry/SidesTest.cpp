/*
 * Checks distances, side tests and projections on lines and circles, mostly through tables of
 * cases that print the failing point. OnSide depends on the direction of the line, and
 * PointOnAttachSide compares sides relative to such a line. Distances and projections use the
 * endless line through the two ends, while PointInBounds looks only at the box they span.
 * FakeCircle supplies the centre, the radius and tangents that a test sets by hand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ExpectPoint.h"
#include "FakeCircle.h"
#include "geometry/Geometry.h"

using Geometry::Line;
using Geometry::Point;
using G = Geometry::Geometry;

namespace {
// Ordered comparisons with NaN are false, so the cases using it show which answer is left when no
// comparison holds.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
Line MakeLine(float x1, float y1, float x2, float y2) { return Line(Point(x1, y1), Point(x2, y2)); }
}  // namespace

TEST(GeometrySides, Distance) {
  EXPECT_FLOAT_EQ(G::Distance(Point(0, 0), Point(3, 4)), 5);
  EXPECT_FLOAT_EQ(G::Distance(Point(-1, -1), Point(-1, -1)), 0);
}

TEST(GeometrySides, PointIsInsideCircleIsStrict) {
  FakeCircle c(1, 1, 2);
  struct Case { Point p; bool inside; };
  // The centre is (1, 1) and the radius 2: (2, 2) is about 1.41 away and inside, while (3, 1) is
  // exactly 2 away and already counts as outside.
  const Case cases[] = {{Point(1, 1), true}, {Point(2, 2), true}, {Point(3, 1), false}, {Point(4, 1), false}};
  for (const Case& k : cases) EXPECT_EQ(G::PointIsInsideCircle(c, k.p), k.inside) << k.p.X << ", " << k.p.Y;
}

TEST(GeometrySides, OnSideRightIsPlusWithYUp) {
  Line l = MakeLine(0, 0, 1, 0);  // pointing +x
  struct Case { Point p; int side; };
  // A NaN coordinate gives 0, the same answer as a point on the line, so 0 alone does not prove
  // that the point lies on it.
  const Case cases[] = {
      {Point(0, -1), 1}, {Point(5, 1), -1}, {Point(5, 0), 0}, {Point(-3, 0), 0},
      {Point(kNaN, 1), 0}, {Point(1, kNaN), 0},
  };
  for (const Case& k : cases) EXPECT_EQ(G::OnSide(l, k.p), k.side) << k.p.X << ", " << k.p.Y;
  EXPECT_EQ(G::OnSide(MakeLine(1, 0, 0, 0), Point(0, -1)), -1);  // reversed direction flips
}

TEST(GeometrySides, PointOnAttachSideComparesWithTheCentre) {
  // The centre (0, 2) is left of the line, side -1. (3, 1) is also -1 and matches, (3, -1) is 1,
  // and (3, 0) is 0, which matches neither side.
  FakeCircle above(0, 2, 1);
  FakeCircle onLine(3, 0, 1);
  Line attach = MakeLine(0, 0, 1, 0);
  EXPECT_TRUE(G::PointOnAttachSide(above, attach, Point(3, 1)));
  EXPECT_FALSE(G::PointOnAttachSide(above, attach, Point(3, -1)));
  EXPECT_FALSE(G::PointOnAttachSide(above, attach, Point(3, 0)));
  EXPECT_TRUE(G::PointOnAttachSide(onLine, attach, Point(-7, 0)));  // 0 and 0 agree
}

TEST(GeometrySides, PointIsOutSideTangents) {
  // Tangent rays leaving a unit circle along y = 1 and y = -1, both towards +x.
  FakeCircle c(0, 0, 1);
  c.Outer.SetLine(0, 1, 100, 1);
  c.Inner.SetLine(0, -1, 100, -1);
  struct Case { Point p; bool outside; };
  // Outside means not between the two tangents: 0.99 is just below y = 1 and still within, while 2
  // and -2 lie beyond one tangent each.
  const Case cases[] = {
      {Point(5, 0), false}, {Point(5, 0.99f), false}, {Point(5, 2), true}, {Point(5, -2), true},
      {Point(-5, 3), true},
  };
  for (const Case& k : cases) EXPECT_EQ(G::PointIsOutSideTangents(c, k.p), k.outside) << k.p.X << ", " << k.p.Y;
}

TEST(GeometrySides, ProjectDistanceUsesTheInfiniteLine) {
  // The point is past the segment's end at x = 2. Measured to that end the distance would be about
  // 4.24; measured to the endless line it is 3.
  EXPECT_FLOAT_EQ(G::ProjectDistance(MakeLine(0, 0, 2, 0), Point(5, 3)), 3);
  EXPECT_FLOAT_EQ(G::ProjectDistance(MakeLine(0, 0, 2, 0), Point(1, -2)), 2);
  EXPECT_NEAR(G::ProjectDistance(MakeLine(0, 0, 1, 1), Point(0, 2)), std::sqrt(2.f), 1e-5f);
  // Two equal ends give no direction, and the result is NaN rather than the distance to that
  // point.
  EXPECT_TRUE(std::isnan(G::ProjectDistance(MakeLine(1, 1, 1, 1), Point(0, 2))));
}

TEST(GeometrySides, PointInBoundsIsTheInclusiveBox) {
  struct Case { Line l; Point p; bool in; };
  // (0, 1) is accepted although it is off the line, because only the box counts. Swapping the ends
  // changes nothing, and a flat line still has a box of zero height that holds its own points.
  const Case cases[] = {
      {MakeLine(0, 0, 2, 1), Point(1, 0.5f), true},  {MakeLine(2, 1, 0, 0), Point(1, 0.5f), true},
      {MakeLine(0, 0, 2, 1), Point(2, 1), true},     {MakeLine(0, 0, 2, 1), Point(0, 1), true},
      {MakeLine(0, 0, 2, 1), Point(2.01f, 1), false}, {MakeLine(0, 0, 2, 1), Point(1, -0.01f), false},
      {MakeLine(0, 0, 2, 0), Point(1, 0), true},     {MakeLine(0, 0, 2, 1), Point(kNaN, 0.5f), false},
  };
  for (const Case& k : cases) EXPECT_EQ(G::PointInBounds(k.l, k.p), k.in) << k.p.X << ", " << k.p.Y;
}

TEST(GeometrySides, ProjectionIsTheFootOfThePerpendicular) {
  struct Case { Line l; Point p; Point foot; };
  const Case cases[] = {
      {MakeLine(0, 0, 4, 0), Point(1, 3), Point(1, 0)},
      {MakeLine(0, 0, 1, 1), Point(0, 2), Point(1, 1)},
      {MakeLine(0, 1, 2, 5), Point(0, 1), Point(0, 1)},    // already on the line
      {MakeLine(0, 0, 1, 1), Point(5, -5), Point(0, 0)},  // beyond the segment
  };
  for (const Case& k : cases) ExpectPoint(G::Projection(k.l, k.p), k.foot);
  // A vertical line gives a point that is not marked null but has NaN coordinates, so checking
  // IsNull alone does not catch it.
  Point vertical = G::Projection(MakeLine(1, 0, 1, 2), Point(0, 1));
  EXPECT_FALSE(vertical.IsNull);
  EXPECT_TRUE(vertical.IsNaN());
}
