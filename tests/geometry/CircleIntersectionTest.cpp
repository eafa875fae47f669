/*
 * Checks the queries that cut a line or segment with a circle, mostly on a unit circle at the
 * origin where the answers can be read off by eye. Each table row gives two points and the
 * expected pair of hits, with a null point standing for no hit. The order of the pair matters as
 * much as the points, and for some queries it depends on the circle's arc rule, which the rows
 * swap. The fake circle also counts how often that rule is asked, so the tests can show which
 * paths never consult it.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>

#include "ExpectPoint.h"
#include "FakeCircle.h"
#include "geometry/Geometry.h"

using Geometry::Line;
using Geometry::Point;
using G = Geometry::Geometry;

namespace {
using Rule = std::function<bool(const Point&)>;
const Rule kOnArc = [](const Point&) { return true; };
const Rule kOffArc = [](const Point&) { return false; };
// True for (-1, 0) and false for (1, 0), so exactly one of the two crossings on the x axis is on
// the arc.
const Rule kLeftHalf = [](const Point& p) { return p.X < 0; };

/// A unit circle at the origin with the given arc bounds.
FakeCircle Unit(const Rule& rule = kOnArc) {
  FakeCircle c(0, 0, 1);
  c.InBounds = rule;
  return c;
}
}  // namespace

TEST(GeometryCircle, FindLineCircleIntersections) {
  struct Case { const char* name; Point p1, p2; Point r0, r1; };
  // The line counts as infinite, so hits beyond the end points are returned. The first result is
  // the one further along the direction from p1 to p2: going right it is (1, 0), going up from the
  // centre it is (0, 1).
  const Case cases[] = {
      {"crossing", Point(-2, 0), Point(2, 0), Point(1, 0), Point(-1, 0)},
      {"beyond the end", Point(2, 0), Point(3, 0), Point(1, 0), Point(-1, 0)},
      {"tangent gives one point twice", Point(-2, 1), Point(2, 1), Point(0, 1), Point(0, 1)},
      {"miss", Point(-2, 2), Point(2, 2), kNone, kNone},
      {"from the centre", Point(0, 0), Point(0, 0.5f), Point(0, 1), Point(0, -1)},
  };
  FakeCircle c = Unit();
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    std::array<Point, 2> r = G::FindLineCircleIntersections(c, c.Center, c.Radius, k.p1, k.p2);
    ExpectPoint(r[0], k.r0);
    ExpectPoint(r[1], k.r1);
  }
  EXPECT_EQ(c.InBoundsCalls, 0);
}

// The short segment points through the centre and would cross the rim if extended; it is refused
// for its length alone, 0.005 on each axis. A segment of 0.02 is accepted.
TEST(GeometryCircle, FindLineCircleIntersectionsIgnoresVeryShortSegments) {
  FakeCircle big(0, 0, 50);
  std::array<Point, 2> r = G::FindLineCircleIntersections(big, big.Center, big.Radius, Point(1, 1), Point(1.005f, 1.005f));
  ExpectPoint(r[0], kNone);
  ExpectPoint(r[1], kNone);
  // The same direction but long enough crosses the rim.
  r = G::FindLineCircleIntersections(big, big.Center, big.Radius, Point(0, 0), Point(0.02f, 0));
  // The looser tolerance allows for rounding, as a step of 0.02 is extended to a radius of 50.
  ExpectPoint(r[0], Point(50, 0), 1e-3f);
}

TEST(GeometryCircle, LineSegmentCircleIntersections) {
  struct Case { const char* name; Point p1, p2; Rule rule; Point first, second; };
  // When the segment crosses twice, the hit nearer p1 comes first if it is on the arc, otherwise
  // the other one does, even if that is off the arc too. A single crossing is returned whatever
  // the rule says. Touching the rim with an end point counts as a double crossing, so (-1, 0) is
  // returned although the segment never gets there.
  const Case cases[] = {
      {"wholly inside", Point(-0.5f, 0), Point(0.5f, 0), kOnArc, kNone, kNone},
      {"inside to outside", Point(0, 0), Point(2, 0), kOffArc, Point(1, 0), kNone},
      {"outside to inside", Point(2, 0), Point(0, 0), kOffArc, Point(1, 0), kNone},
      {"crossing, nearer on the arc", Point(-2, 0), Point(2, 0), kOnArc, Point(-1, 0), Point(1, 0)},
      {"crossing, nearer off the arc", Point(-2, 0), Point(2, 0), kOffArc, Point(1, 0), Point(-1, 0)},
      {"reversed, nearer on the arc", Point(2, 0), Point(-2, 0), kOnArc, Point(1, 0), Point(-1, 0)},
      {"reversed, nearer off the arc", Point(2, 0), Point(-2, 0), kLeftHalf, Point(-1, 0), Point(1, 0)},
      {"ends outside on one side", Point(2, 0), Point(3, 0), kOnArc, kNone, kNone},
      {"touching the rim at an end", Point(1, 0), Point(3, 0), kOnArc, Point(1, 0), Point(-1, 0)},
      {"miss", Point(-2, 2), Point(2, 2), kOnArc, kNone, kNone},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    FakeCircle c = Unit(k.rule);
    std::array<Point, 2> r = G::LineSegmentCircleIntersections(c, c.Center, c.Radius, Line(k.p1, k.p2));
    ExpectPoint(r[0], k.first);
    ExpectPoint(r[1], k.second);
  }
}

TEST(GeometryCircle, ClosestAndFarthestIntersection) {
  struct Case { const char* name; Point p1, p2; Rule rule; Point closest, farthest; };
  // Closest and farthest are not plain distances: the arc rule can exchange them, as the first two
  // rows show with the same segment. A crossing from inside is the answer to both queries. With
  // the whole segment inside, the results lie beyond its ends, so a caller cannot assume that a
  // returned point is on the segment.
  const Case cases[] = {
      {"crossing, all on the arc", Point(-2, 0), Point(2, 0), kOnArc, Point(1, 0), Point(-1, 0)},
      {"crossing, none on the arc", Point(-2, 0), Point(2, 0), kOffArc, Point(-1, 0), Point(1, 0)},
      {"reversed", Point(2, 0), Point(-2, 0), kOnArc, Point(-1, 0), Point(1, 0)},
      {"both ahead of point1, on the arc", Point(2, 0), Point(3, 0), kOnArc, Point(-1, 0), Point(1, 0)},
      {"both ahead of point1, off the arc", Point(2, 0), Point(3, 0), kOffArc, Point(1, 0), Point(-1, 0)},
      {"point1 inside, crossing on the segment", Point(0, 0), Point(2, 0), kOffArc, Point(1, 0), Point(1, 0)},
      {"point1 inside, segment inside", Point(0, 0), Point(0.5f, 0), kOnArc, Point(-1, 0), Point(1, 0)},
      {"miss", Point(-2, 2), Point(2, 2), kOnArc, kNone, kNone},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    FakeCircle c = Unit(k.rule);
    ExpectPoint(G::ClosestIntersection(c, c.Center, c.Radius, k.p1, k.p2), k.closest);
    ExpectPoint(G::FarthestIntersection(c, c.Center, c.Radius, k.p1, k.p2), k.farthest);
  }
}

// The results are ignored on purpose; one circle is shared by the three calls so that its counter
// would catch a bounds check made by any of them.
TEST(GeometryCircle, CrossingOnTheSegmentFromInsideSkipsTheArcBounds) {
  FakeCircle c = Unit();
  G::LineSegmentCircleIntersections(c, c.Center, c.Radius, Line(Point(0, 0), Point(2, 0)));
  G::ClosestIntersection(c, c.Center, c.Radius, Point(0, 0), Point(2, 0));
  G::FarthestIntersection(c, c.Center, c.Radius, Point(0, 0), Point(2, 0));
  EXPECT_EQ(c.InBoundsCalls, 0);
}
