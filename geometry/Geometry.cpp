/*
 * Answers the board's geometric queries with float arithmetic, keeping no state of its own. The
 * circle queries rest on FindLineCircleIntersections, which treats the line as infinite; its
 * callers then sort or reject the two crossings by distance, bounding box and the peg's own arc
 * test. The side tests rest on the sign of the cross product in OnSide.
 */
#include "geometry/Geometry.h"

#include <algorithm>
#include <cmath>

#include "geometry/Float.h"

namespace Geometry {

namespace {

using Pair = std::array<Point, 2>;

Pair NullPair() { return {Point::Null(), Point::Null()}; }

bool StrictlyInside(const Point& p, const Point& center, float radius) {
  return Geometry::Distance(p, center) < radius;
}

}  // namespace

float Geometry::Distance(const Point& myPoint, const Point& other) {
  float dx = myPoint.X - other.X, dy = myPoint.Y - other.Y;
  return std::sqrt(dx * dx + dy * dy);
}

bool Geometry::PointIsInsideCircle(const CircleShape& c, const Point& p) {
  return StrictlyInside(p, c.ShapeCenter(), c.ShapeRadius());
}

bool Geometry::PointIsOutSideTangents(const CircleShape& c, const Point& p) {
  const Point& center = c.ShapeCenter();
  const Line& outer = c.ShapeOuterTangentToInfinity();
  // A point exactly on the tangent has side 0, which differs from the side of a centre off the
  // tangent, so it counts as outside.
  if (OnSide(outer, center) != OnSide(outer, p)) return true;
  const Line& inner = c.ShapeInnerTangentToInfinity();
  return OnSide(inner, center) != OnSide(inner, p);
}

bool Geometry::PointOnAttachSide(const CircleShape& c, const Line& attach, const Point& p) {
  return OnSide(attach, p) == OnSide(attach, c.ShapeCenter());
}

float Geometry::ArcAngle(const CircleShape& c, const Point& a, const Point& b) {
  const Point& o = c.ShapeCenter();
  float ax = a.X - o.X, ay = a.Y - o.Y;
  float bx = b.X - o.X, by = b.Y - o.Y;
  float root = std::sqrt((ax * ax + ay * ay) * (bx * bx + by * by));
  float theta = 0;
  // A point at the centre has no direction, so the angle stays 0. The negated test lets a NaN root
  // through, and the result is then NaN rather than a plausible 0.
  if (!(root < 1e-15f)) {
    // Rounding can push the quotient just past 1 or -1, where acos would give NaN.
    float cosine = std::clamp((ax * bx + ay * by) / root, -1.f, 1.f);
    theta = std::acos(cosine) * engine::kRad2Deg;
  }
  // A positive cross product means b is counter-clockwise of a: the clockwise sweep is the rest.
  float z = ax * by - ay * bx;
  // Around a centre at (0, 0), a = (1, 0) and b = (0, 1) give z = 1 and theta = 90, so the
  // clockwise sweep is 270.
  return z > 0 ? 360.f - theta : theta;
}

float Geometry::SignedArcAngle(const CircleShape& c, const Point& a, const Point& b) {
  float arc = ArcAngle(c, a, b);
  // Coinciding points have arc 0, which becomes a full 360 on a clockwise peg but stays 0 on the
  // other kind.
  return c.ShapeIsClockwise() ? 360.f - arc : arc;
}

std::array<Point, 2> Geometry::FindLineCircleIntersections(const CircleShape& /*circle*/, const Point& center,
                                                           float radius, const Point& point1,
                                                           const Point& point2) {
  // Puts point1 + t * (dx, dy) into the circle's equation and solves a*t^2 + b*t + k = 0. For
  // radius 1 around (0, 0) and the line (-2, 0) to (2, 0), a = 16, b = -16, k = 3 and det = 64, so
  // t1 = 0.75 gives (1, 0) and t2 = 0.25 gives (-1, 0). The first result is thus the one further
  // along the direction from point1 to point2.
  float dx = point2.X - point1.X, dy = point2.Y - point1.Y;
  float fx = point1.X - center.X, fy = point1.Y - center.Y;
  float a = dx * dx + dy * dy;
  float b = 2.f * (dx * fx + dy * fy);
  float k = fx * fx + fy * fy - radius * radius;
  float det = b * b - 4.f * a * k;
  // The length test is made in double on purpose: 0.0001f is not the same threshold.
  if (static_cast<double>(a) <= 0.0001 || det < 0) return NullPair();
  float root = std::sqrt(det);
  float t1 = (-b + root) / (2.f * a);
  float t2 = (-b - root) / (2.f * a);
  return {Point(point1.X + t1 * dx, point1.Y + t1 * dy), Point(point1.X + t2 * dx, point1.Y + t2 * dy)};
}

std::array<Point, 2> Geometry::LineSegmentCircleIntersections(CircleShape& circle, const Point& center,
                                                              float radius, const Line& line) {
  const Point& p1 = *line.P1;
  const Point& p2 = *line.P2;
  Pair r = FindLineCircleIntersections(circle, center, radius, p1, p2);
  if (r[0].IsNull && r[1].IsNull) return r;
  if (r[0].IsNull) return {r[1], Point::Null()};
  if (r[1].IsNull) return {r[0], Point::Null()};

  float d0 = Distance(r[0], p1), d1 = Distance(r[1], p1);
  float d2 = Distance(r[0], p2), d3 = Distance(r[1], p2);
  float len = Distance(p1, p2);
  bool inside1 = StrictlyInside(p1, center, radius);
  bool inside2 = StrictlyInside(p2, center, radius);

  // A segment with both ends strictly inside cannot reach the rim, though its infinite line does.
  if (inside1 && inside2) return NullPair();
  if (!PointInBounds(line, r[0]) && !PointInBounds(line, r[1])) return NullPair();
  if (inside1 || inside2) {
    // One end inside: only the crossing that lies on the segment counts.
    if (Float::RelativelyEqual(len, d0 + d2)) return {r[0], Point::Null()};
    // A crossing lies between the ends when its distances to them add up to the length. If
    // rounding defeats both tests, the general choice below decides.
    if (Float::RelativelyEqual(len, d1 + d3)) return {r[1], Point::Null()};
  }
  // The crossing nearer P1 leads unless it is off the wrapped arc, in which case the two swap. The
  // second one is not tested, so both come back even if neither is on the arc.
  if (d0 <= d1) return circle.IntersectionIsInBounds(r[0]) ? Pair{r[0], r[1]} : Pair{r[1], r[0]};
  return circle.IntersectionIsInBounds(r[1]) ? Pair{r[1], r[0]} : Pair{r[0], r[1]};
}

namespace {

// One crossing of the line through point1 and point2: with point1 strictly inside the
// circle, the one on the segment; otherwise the farther from point1 (the nearer with
// `nearerFirst`) when it lies on the wrapped arc, else the other. On a tie r[1] is the farther.
Point OneIntersection(CircleShape& circle, const Point& center, float radius, const Point& point1,
                      const Point& point2, bool nearerFirst) {
  // When the line misses the circle both entries are null, so whichever is picked below, the
  // caller gets a null point.
  Pair r = Geometry::FindLineCircleIntersections(circle, center, radius, point1, point2);
  float d0 = Geometry::Distance(r[0], point1), d1 = Geometry::Distance(r[1], point1);
  if (StrictlyInside(point1, center, radius)) {
    float len = Geometry::Distance(point1, point2);
    if (Float::RelativelyEqual(len, d0 + Geometry::Distance(r[0], point2))) return r[0];
    if (Float::RelativelyEqual(len, d1 + Geometry::Distance(r[1], point2))) return r[1];
  }
  const Point& farther = d0 > d1 ? r[0] : r[1];
  const Point& nearer = d0 > d1 ? r[1] : r[0];
  const Point& first = nearerFirst ? nearer : farther;
  return circle.IntersectionIsInBounds(first) ? first : (nearerFirst ? farther : nearer);
}

}  // namespace

Point Geometry::ClosestIntersection(CircleShape& circle, const Point& center, float radius, const Point& point1,
                                    const Point& point2) {
  // Passing false tries the crossing farther from point1 first; FarthestIntersection passes true
  // and tries the nearer.
  return OneIntersection(circle, center, radius, point1, point2, false);
}

Point Geometry::FarthestIntersection(CircleShape& circle, const Point& center, float radius, const Point& point1,
                                     const Point& point2) {
  return OneIntersection(circle, center, radius, point1, point2, true);
}

float Geometry::ProjectDistance(const Line& l, const Point& p) {
  const Point& a = *l.P1;
  const Point& b = *l.P2;
  float dx = b.X - a.X, dy = b.Y - a.Y;
  // The cross product is the area of the parallelogram over the line, and dividing by the base
  // length leaves the height. A line whose ends coincide gives 0 / 0, so NaN.
  float cross = (p.X - a.X) * dy - (p.Y - a.Y) * dx;
  return std::fabs(cross) / std::sqrt(dx * dx + dy * dy);
}

Point Geometry::Intersection(const Line& line, const Line& otherLine) {
  float ax = line.P1->X, ay = line.P1->Y;
  float rx = line.P2->X - ax, ry = line.P2->Y - ay;
  float cx = otherLine.P1->X, cy = otherLine.P1->Y;
  float sx = otherLine.P2->X - cx, sy = otherLine.P2->Y - cy;
  // For (0, 0)-(2, 2) against (0, 2)-(2, 0), det is -8 and both u and t are 0.5, which places the
  // point at (1, 1).
  float det = rx * sy - ry * sx;
  if (det == 0) return Point::Null();
  float u = ((ay - cy) * rx - (ax - cx) * ry) / det;
  // Off the other segment: no need to place the point on this one.
  if (u > 1 || u < 0) return Point::Null();
  float t = ((ay - cy) * sx - (ax - cx) * sy) / det;
  if (t < 0 || t > 1) return Point::Null();
  return Point(ax + t * rx, ay + t * ry);
}

void Geometry::SetLineToInfinity(Line& line, const Line& l, const Point& p) {
  const Point& a = *l.P1;
  const Point& b = *l.P2;
  // Read everything before writing: `line` may be `l` itself, and p one of its ends.
  float px = p.X, py = p.Y;
  // Height decides first, so even a flat line runs to y = +-100 once its ends differ by more than
  // 0.1 in y: (0, 0)-(10, 1) ends at (1000, 100). The far end is computed on l, so the ray keeps
  // l's direction only when p lies on l.
  if (std::fabs(a.Y - b.Y) > 0.1f) {
    float y = a.Y < b.Y ? kInfinity : -kInfinity;
    line.SetLine(px, py, l.GetX(y), y);
  } else if (std::fabs(a.X - b.X) > 0.1f) {
    float x = a.X < b.X ? kInfinity : -kInfinity;
    line.SetLine(px, py, x, l.GetY(x));
  } else {
    line.SetLine(kInfinity, kInfinity, kInfinity, kInfinity);
  }
}

int Geometry::OnSide(const Line& line, const Point& p) {
  const Point& a = *line.P1;
  const Point& b = *line.P2;
  // With P1 = (0, 0), P2 = (0, 1) and p = (1, 0), s is 1, so p is on the right. Zero is tested
  // exactly, without a tolerance.
  float s = (p.X - a.X) * (b.Y - a.Y) - (p.Y - a.Y) * (b.X - a.X);
  if (s > 0) return 1;
  if (s < 0) return -1;
  return 0;
}

Point Geometry::Projection(const Line& line, const Point& p) {
  const Point& a = *line.P1;
  const Point& b = *line.P2;
  // Works from the slope form y = m * x + c. For the line (0, 0)-(2, 2) and p = (2, 0), m = 1 and
  // c = 0, so the foot is (1, 1).
  float m = (b.Y - a.Y) / (b.X - a.X);
  float c = a.Y - m * a.X;
  float mm = m * m;
  float x = (m * p.Y + p.X - m * c) / (mm + 1.f);
  float y = (c + mm * p.Y + m * p.X) / (mm + 1.f);
  return Point(x, y);
}

bool Geometry::PointInBounds(const Line& line, const Point& p) {
  float x1 = line.P1->X, x2 = line.P2->X;
  float y1 = line.P1->Y, y2 = line.P2->Y;
  // This tests the box, not the line, so it places a point on the segment only if the point is
  // already known to be on the line. A level or upright segment has a box without thickness, where
  // a rounding error is enough to fail.
  return p.X >= std::min(x1, x2) && p.X <= std::max(x1, x2) && p.Y >= std::min(y1, y2) &&
         p.Y <= std::max(y1, y2);
}

}  // namespace Geometry
