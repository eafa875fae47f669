// The static geometric queries the board rests on.
#pragma once
#include <array>

#include "geometry/CircleShape.h"
#include "geometry/Line.h"
#include "geometry/Point.h"

namespace Geometry {

/// Distances, side tests, arc angles, intersections and long rays.
///
/// Every point returned is a new value; a query that finds nothing returns null points.
/// Nothing here allocates. Queries that take `CircleShape&` (not const) consult the peg's
/// `IntersectionIsInBounds`, which may write scratch state on the peg.
class Geometry {
 public:
  Geometry() = delete;

  /// Stand-in for infinity on the board, in world units.
  static constexpr float kInfinity = 100.f;

  /// Euclidean distance.
  static float Distance(const Point& myPoint, const Point& other);
  /// Strictly inside: a point on the rim is outside.
  static bool PointIsInsideCircle(const CircleShape& c, const Point& p);
  /// p lies beyond (away from the centre) at least one of the peg's two tangent rays.
  static bool PointIsOutSideTangents(const CircleShape& c, const Point& p);
  /// p lies on the same side of `attach` as the peg's centre (0 and 0 count as the same).
  static bool PointOnAttachSide(const CircleShape& c, const Line& attach, const Point& p);
  /// Clockwise sweep from a to b around the centre, in degrees, [0, 360).
  static float ArcAngle(const CircleShape& c, const Point& a, const Point& b);
  /// Sweep from b to a in the peg's own winding direction, in degrees, [0, 360].
  static float SignedArcAngle(const CircleShape& c, const Point& a, const Point& b);

  /// The infinite line through point1 and point2 against the circle; `circle` is not read.
  /// A tangent gives the same point twice; a line shorter than 0.01 gives two nulls.
  static std::array<Point, 2> FindLineCircleIntersections(const CircleShape& circle, const Point& center,
                                                          float radius, const Point& point1,
                                                          const Point& point2);
  /// The segment `line` against the circle, crossing on the wrapped arc first.
  static std::array<Point, 2> LineSegmentCircleIntersections(CircleShape& circle, const Point& center,
                                                             float radius, const Line& line);
  /// One intersection, preferring the one nearer point2 when it lies on the wrapped arc.
  static Point ClosestIntersection(CircleShape& circle, const Point& center, float radius,
                                   const Point& point1, const Point& point2);
  /// One intersection, preferring the one nearer point1 when it lies on the wrapped arc.
  static Point FarthestIntersection(CircleShape& circle, const Point& center, float radius,
                                    const Point& point1, const Point& point2);

  /// Perpendicular distance from p to the infinite line through l.
  static float ProjectDistance(const Line& l, const Point& p);
  /// Segment against segment; touching at an end counts, parallel or collinear gives null.
  static Point Intersection(const Line& line, const Line& otherLine);
  /// Rewrite `line` as a ray from p along l (direction l.P1 -> l.P2) out to the frame at
  /// +-100; a direction shorter than 0.1 both ways gives (100, 100)-(100, 100).
  static void SetLineToInfinity(Line& line, const Line& l, const Point& p);
  /// +1 when p is right of P1 -> P2 (y up), -1 when left, 0 on the line or for NaN.
  static int OnSide(const Line& line, const Point& p);
  /// Foot of the perpendicular from p on the infinite line; a vertical line gives NaN.
  static Point Projection(const Line& line, const Point& p);
  /// p lies in the segment's axis-aligned bounding box, edges included.
  static bool PointInBounds(const Line& line, const Point& p);
};

}  // namespace Geometry
