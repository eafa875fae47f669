/*
 * Pins down who owns the points that make up a shape and what is computed from them. A rectangle
 * copies its corners into four independent sides, whereas a triangle keeps the shared pointers it
 * is given, so its base moves with them. The triangle's area is stored and goes stale until
 * Refresh runs, which is why the order of moving, reading and refreshing matters here.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "ExpectPoint.h"
#include "geometry/Rectangle.h"
#include "geometry/Triangle.h"

using Geometry::Line;
using Geometry::Point;
using Geometry::PointRef;
using Geometry::Rectangle;
using Geometry::Triangle;

namespace {
// The order of the ends counts: a line with the same two points swapped fails.
void ExpectLine(const Line& l, Point p1, Point p2) {
  ExpectPoint(*l.P1, p1);
  ExpectPoint(*l.P2, p2);
}
}  // namespace

TEST(GeometryRectangle, SidesAndCornersBySlot) {
  // Corners go in as upper left, upper right, lower left, lower right; the sides then run left to
  // right and top to bottom.
  Rectangle r(Point(0, 1), Point(2, 1), Point(0, 0), Point(2, 0));
  ExpectLine(*r.TopSide(), Point(0, 1), Point(2, 1));
  ExpectLine(*r.BottomSide(), Point(0, 0), Point(2, 0));
  ExpectLine(*r.LeftSide(), Point(0, 1), Point(0, 0));
  ExpectLine(*r.RightSide(), Point(2, 1), Point(2, 0));
  // This compares pointers, so the slot and the accessor must give the same line object, not just
  // equal lines.
  EXPECT_EQ(r.Lines[Rectangle::kTop], r.TopSide());
  EXPECT_EQ(r.Lines[Rectangle::kRight], r.RightSide());
  ExpectPoint(*r.UpperLeft(), Point(0, 1));
  ExpectPoint(*r.UpperRight(), Point(2, 1));
  ExpectPoint(*r.LowerLeft(), Point(0, 0));
  ExpectPoint(*r.LowerRight(), Point(2, 0));
}

TEST(GeometryRectangle, CornersAreCopiesNotShared) {
  Point upperLeft(0, 1);
  Rectangle r(upperLeft, Point(2, 1), Point(0, 0), Point(2, 0));
  upperLeft.SetPoint(-5, -5);
  ExpectPoint(*r.UpperLeft(), Point(0, 1));
  // Moving a corner through the top side leaves the left side alone.
  r.TopSide()->P1->SetPoint(9, 9);
  ExpectPoint(*r.LeftSide()->P1, Point(0, 1));
}

TEST(GeometryRectangle, DefaultAndReplacingASide) {
  Rectangle r;
  for (const Geometry::LineRef& side : r.Lines) ExpectLine(*side, Point(0, 0), Point(0, 0));
  auto top = std::make_shared<Line>(Point(1, 2), Point(3, 2));
  // TopSide gives access to the slot itself, so assigning swaps the line held in Lines. The upper
  // right corner is then the new line's second end, (3, 2).
  r.TopSide() = top;
  EXPECT_EQ(r.Lines[Rectangle::kTop], top);
  ExpectPoint(*r.UpperRight(), Point(3, 2));
}

TEST(GeometryTriangle, AreaFootAndHeight) {
  auto p1 = std::make_shared<Point>(0.f, 0.f);
  auto p2 = std::make_shared<Point>(4.f, 0.f);
  auto p3 = std::make_shared<Point>(1.f, 3.f);
  Triangle shared(p1, p2, p3);
  Triangle fresh(0, 0, 4, 0, 1, 3);
  for (const Triangle* t : {&shared, &fresh}) {
    // The base is 4 long and the height 3, so the area is 4 * 3 / 2 = 6, whichever constructor was
    // used.
    EXPECT_FLOAT_EQ(t->Area(), 6);
    ExpectLine(t->Height(), Point(1, 0), Point(1, 3));
    EXPECT_FLOAT_EQ(t->Height().Length(), 3);
    ExpectLine(t->Floor(), Point(0, 0), Point(4, 0));
  }
}

TEST(GeometryTriangle, SharesItsCornersAndTheBaseFollowsThem) {
  auto p1 = std::make_shared<Point>(0.f, 0.f);
  auto p2 = std::make_shared<Point>(4.f, 0.f);
  auto p3 = std::make_shared<Point>(1.f, 3.f);
  Triangle t(p1, p2, p3);
  EXPECT_EQ(t.P1, p1);
  EXPECT_EQ(t.P3, p3);
  EXPECT_EQ(t.Floor().P1, p1);
  EXPECT_EQ(t.Height().P2, p3);

  // Moving the corner stretches the base from 4 to 8 with the height still 3, so a refreshed area
  // is 8 * 3 / 2 = 12.
  p1->SetPoint(-4, 0);
  ExpectPoint(*t.Floor().P1, Point(-4, 0));
  EXPECT_FLOAT_EQ(t.Area(), 6);  // only Refresh recomputes
  t.Refresh();
  EXPECT_FLOAT_EQ(t.Area(), 12);
}

TEST(GeometryTriangle, SetTriangleTakesNewCorners) {
  Triangle t(0, 0, 4, 0, 1, 3);
  auto q1 = std::make_shared<Point>(0.f, 0.f);
  auto q2 = std::make_shared<Point>(2.f, 2.f);
  auto q3 = std::make_shared<Point>(0.f, 2.f);
  t.SetTriangle(q1, q2, q3);
  EXPECT_EQ(t.P2, q2);
  // On the base y = x the corner (0, 2) drops to (1, 1). Base and height are the roots of 8 and 2,
  // so the area of 2 is checked with a tolerance.
  ExpectPoint(*t.Height().P1, Point(1, 1));
  EXPECT_NEAR(t.Area(), 2, 1e-5f);
}

TEST(GeometryTriangle, DegenerateBaseGivesNaN) {
  Triangle none;
  // A default triangle still has point objects to dereference; the flag on the point marks it as
  // unset.
  EXPECT_TRUE(none.P1->IsNull);
  EXPECT_TRUE(std::isnan(none.Area()));
  Triangle vertical(0, 0, 0, 4, 1, 1);
  EXPECT_TRUE(std::isnan(vertical.Area()));
}

TEST(GeometryTriangle, ProjectedPoint) {
  Point foot = Triangle::ProjectedPoint(Line(Point(0, 0), Point(4, 0)), Point(1, 3));
  EXPECT_FALSE(foot.IsNull);
  ExpectPoint(foot, Point(1, 0));
  // The line is y = x + 1 and the perpendicular through (1, 0) is y = 1 - x; they meet at (0, 1).
  ExpectPoint(Triangle::ProjectedPoint(Line(Point(0, 1), Point(1, 2)), Point(1, 0)), Point(0, 1));
}
