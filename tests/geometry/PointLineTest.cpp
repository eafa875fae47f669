/*
 * Pins down the null marker of points and the ownership rules of lines. A point is a value that
 * may be marked null while its coordinates read 0, so the marker has to be checked, not the
 * position. A line owns two point objects of its own: building or copying a line makes new ones,
 * while setting it writes into those it has. Code that holds a reference to an end therefore sees
 * later changes to that line.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ExpectPoint.h"
#include "geometry/Line.h"
#include "geometry/Point.h"

using Geometry::Line;
using Geometry::Point;

namespace {
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kPi = 3.14159265f;
}  // namespace

// The bool only selects this constructor; false gives a null point just as true does.
TEST(GeometryPoint, NullConstructorIgnoresItsArgument) {
  for (bool flag : {true, false}) {
    Point p(flag);
    EXPECT_TRUE(p.IsNull);
    EXPECT_EQ(p.X, 0.f);
    EXPECT_EQ(p.Y, 0.f);
  }
}

TEST(GeometryPoint, CoordinateConstructorsAreNotNull) {
  Point a(1.5f, -2.f), b(engine::Vec2(3, 4)), c(engine::Vec3(5, 6, 7));
  ExpectPoint(a, Point(1.5f, -2.f));
  EXPECT_FALSE(a.IsNull);
  EXPECT_FALSE(b.IsNull);
  EXPECT_FALSE(c.IsNull);
  EXPECT_EQ(b.Pos(), engine::Vec2(3, 4));
  EXPECT_EQ(c.Pos(), engine::Vec2(5, 6));  // z dropped
}

TEST(GeometryPoint, CopyOfNullPointIsARealPointAtOrigin) {
  // Copy turns null into a real point at the origin, unlike plain copy construction or assignment,
  // which the next test shows to keep the marker.
  Point copy = Point::Copy(Point::Null());
  EXPECT_FALSE(copy.IsNull);
  EXPECT_EQ(copy.X, 0.f);
  EXPECT_EQ(copy.Y, 0.f);
}

TEST(GeometryPoint, ValueCopyKeepsTheNullMarker) {
  // Results travel by value; a copied "no result" must stay a no result.
  Point null = Point::Null();
  Point copy = null;
  EXPECT_TRUE(copy.IsNull);
  Point other(1, 2);
  other = null;
  EXPECT_TRUE(other.IsNull);
}

TEST(GeometryPoint, SetPointOverwritesAndClearsNull) {
  Point p = Point::Null();
  // Even a null source clears the marker, because only the coordinates are taken over.
  p.SetPoint(Point::Null());
  EXPECT_FALSE(p.IsNull);
  ExpectPoint(p, Point(0, 0));
  p.SetPoint(2.f, 3.f);
  ExpectPoint(p, Point(2, 3));
  p.SetPoint(engine::Vec2(-1, 4));
  ExpectPoint(p, Point(-1, 4));
  p.SetPoint(Point(7, 8));
  ExpectPoint(p, Point(7, 8));
  EXPECT_EQ(p.Pos(), engine::Vec2(7, 8));
}

TEST(GeometryPoint, IsNaN) {
  struct Case { float x, y; bool nan; };
  const Case cases[] = {{0, 0, false}, {kNaN, 0, true}, {0, kNaN, true}, {kNaN, kNaN, true},
                        {std::numeric_limits<float>::infinity(), 0, false}};
  for (const Case& c : cases) EXPECT_EQ(Point(c.x, c.y).IsNaN(), c.nan) << c.x << ", " << c.y;
  // A null point has coordinates 0, 0, so testing for NaN does not find it; the two checks are
  // separate.
  EXPECT_FALSE(Point::Null().IsNaN());
}

TEST(GeometryLine, DefaultHasTwoDistinctRealPointsAtOrigin) {
  Line l;
  ASSERT_NE(l.P1, l.P2);
  ExpectPoint(*l.P1, Point(0, 0));
  ExpectPoint(*l.P2, Point(0, 0));
}

TEST(GeometryLine, ConstructorsCopyPointsNeverShare) {
  Point a(1, 2), b = Point::Null();
  Line l(a, b);
  a.SetPoint(9, 9);
  ExpectPoint(*l.P1, Point(1, 2));
  ExpectPoint(*l.P2, Point(0, 0));  // a null end comes in as a real point

  Line copy(l);
  EXPECT_NE(copy.P1, l.P1);
  EXPECT_NE(copy.P2, l.P2);
  l.P1->SetPoint(5, 5);
  ExpectPoint(*copy.P1, Point(1, 2));
}

TEST(GeometryLine, SetLineWritesIntoTheSamePointObjects) {
  Line l;
  // The reference is taken once and checked after each overload, so one that replaced the point
  // object would be caught.
  Geometry::PointRef held = l.P1;
  l.SetLine(1, 2, 3, 4);
  EXPECT_EQ(l.P1, held);
  ExpectPoint(*held, Point(1, 2));
  l.SetLine(Point(5, 6), Point(7, 8));
  ExpectPoint(*held, Point(5, 6));
  l.SetLine(Line(Point(-1, -2), Point(-3, -4)));
  ExpectPoint(*held, Point(-1, -2));
  ExpectPoint(*l.P2, Point(-3, -4));
}

TEST(GeometryLine, SetLineWithItsOwnPointsSwapped) {
  Line l(Point(1, 2), Point(3, 4));
  // Both arguments refer to the line's own points. If P1 were overwritten with (3, 4) before its
  // old value was read, both ends would finish as (3, 4).
  l.SetLine(*l.P2, *l.P1);
  ExpectPoint(*l.P1, Point(3, 4));
  ExpectPoint(*l.P2, Point(1, 2));
}

TEST(GeometryLine, AngleLengthSlope) {
  struct Case { float x1, y1, x2, y2, angle, length; };
  const Case cases[] = {
      {0, 0, 1, 0, 0, 1},
      {0, 0, 0, 2, kPi / 2, 2},
      {1, 1, -2, 1, kPi, 3},
      {0, 0, 3, -4, std::atan2(-4.f, 3.f), 5},
  };
  for (const Case& c : cases) {
    Line l(Point(c.x1, c.y1), Point(c.x2, c.y2));
    EXPECT_NEAR(l.Angle(), c.angle, 1e-5f);
    EXPECT_NEAR(l.Length(), c.length, 1e-5f);
    // Slope is the angle in degrees, not rise over run: the vertical line from (0, 0) to (0, 2)
    // gives 90, where a quotient would divide by zero.
    EXPECT_NEAR(l.Slope(), c.angle * 57.295776f, 1e-3f);
  }
}

TEST(GeometryLine, GetXAndGetYOnTheInfiniteLine) {
  Line l(Point(0, 1), Point(2, 5));  // y = 2x + 1
  EXPECT_FLOAT_EQ(l.GetY(3), 7);
  EXPECT_FLOAT_EQ(l.GetX(-1), -1);
  EXPECT_FLOAT_EQ(l.GetY(-10), -19);  // beyond the ends too

  Line vertical(Point(1, 0), Point(1, 2));
  // A vertical line has no single y for a given x. The result is not finite, and is NaN on the
  // line itself, so callers have to test it before use. The same holds for x on a horizontal line.
  EXPECT_FALSE(std::isfinite(vertical.GetY(3)));
  EXPECT_TRUE(std::isnan(vertical.GetY(1)));
  Line horizontal(Point(0, 1), Point(2, 1));
  EXPECT_FALSE(std::isfinite(horizontal.GetX(3)));
}
