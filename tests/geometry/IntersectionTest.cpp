/*
 * Checks where two segments meet and how a direction is stretched into a long line that ends at
 * coordinate 100. Both are table driven, and a null point means that the segments have no single
 * meeting point. The last test covers a rule that callers holding on to end points depend on: the
 * line is rewritten inside its existing point objects.
 */
#include <gtest/gtest.h>

#include "ExpectPoint.h"
#include "geometry/Geometry.h"

using Geometry::Line;
using Geometry::Point;
using G = Geometry::Geometry;

namespace {
Line MakeLine(float x1, float y1, float x2, float y2) { return Line(Point(x1, y1), Point(x2, y2)); }
}  // namespace

TEST(GeometryIntersection, SegmentAgainstSegment) {
  struct Case { const char* name; Line a, b; Point hit; };
  // End points belong to the segments, so merely touching is a hit. Overlapping collinear segments
  // have no single answer and give null, and so does a segment of zero length, even though (1, 1)
  // lies on the other one.
  const Case cases[] = {
      {"crossing", MakeLine(0, 0, 2, 2), MakeLine(0, 2, 2, 0), Point(1, 1)},
      {"meeting at end points", MakeLine(0, 0, 1, 1), MakeLine(1, 1, 2, 0), Point(1, 1)},
      {"other starts on the line", MakeLine(0, 0, 2, 0), MakeLine(1, 0, 1, 5), Point(1, 0)},
      {"line ends on the other", MakeLine(1, 5, 1, 0), MakeLine(0, 0, 2, 0), Point(1, 0)},
      {"collinear overlapping", MakeLine(0, 0, 2, 0), MakeLine(1, 0, 3, 0), kNone},
      {"parallel", MakeLine(0, 0, 2, 0), MakeLine(0, 1, 2, 1), kNone},
      {"short of the other", MakeLine(0, 0, 1, 0), MakeLine(2, -1, 2, 1), kNone},
      {"other short of the line", MakeLine(0, 0, 4, 0), MakeLine(2, 1, 2, 3), kNone},
      {"other beyond its end", MakeLine(0, 0, 4, 0), MakeLine(2, -3, 2, -1), kNone},
      {"degenerate", MakeLine(1, 1, 1, 1), MakeLine(0, 0, 2, 2), kNone},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    ExpectPoint(G::Intersection(k.a, k.b), k.hit);
  }
}

TEST(GeometryInfinity, SetLineToInfinity) {
  struct Case { const char* name; Line dir; Point start; Point p1, p2; };
  // The far end is where the line reaches coordinate 100, not distance 100: direction (1, -2)
  // arrives at y = -100 with x = 50. A direction shorter than a tenth is not followed at all; both
  // ends become (100, 100) and the start is ignored.
  const Case cases[] = {
      {"rising to the right", MakeLine(0, 0, 1, 1), Point(1, 1), Point(1, 1), Point(100, 100)},
      {"falling", MakeLine(0, 0, 1, -2), Point(1, -2), Point(1, -2), Point(50, -100)},
      {"nearly horizontal, pointing left", MakeLine(0, 0, -1, 0.05f), Point(-1, 0.05f), Point(-1, 0.05f),
       Point(-100, 5)},
      {"horizontal, pointing right", MakeLine(0, 0, 2, 0), Point(2, 0), Point(2, 0), Point(100, 0)},
      {"vertical, pointing down", MakeLine(3, 0, 3, -1), Point(3, -1), Point(3, -1), Point(3, -100)},
      {"shorter than a tenth", MakeLine(0, 0, 0.05f, 0.05f), Point(7, 7), Point(100, 100), Point(100, 100)},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Line out;
    G::SetLineToInfinity(out, k.dir, k.start);
    ExpectPoint(*out.P1, k.p1);
    ExpectPoint(*out.P2, k.p2, 1e-3f);
  }
}

TEST(GeometryInfinity, RewritesTheLineInPlaceEvenWhenItIsTheDirection) {
  Line tangent = MakeLine(0, 0, 1, 1);
  Geometry::PointRef heldStart = tangent.P1;
  Geometry::PointRef heldEnd = tangent.P2;
  // Output, direction and start are the same line here, so the inputs must be read before anything
  // is written. Writing P1 = (1, 1) first would leave a direction from (1, 1) to (1, 1), with no
  // length.
  G::SetLineToInfinity(tangent, tangent, *tangent.P2);
  EXPECT_EQ(tangent.P1, heldStart);
  EXPECT_EQ(tangent.P2, heldEnd);
  ExpectPoint(*heldStart, Point(1, 1));
  ExpectPoint(*heldEnd, Point(100, 100));
}
