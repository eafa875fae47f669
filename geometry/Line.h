// A line through two points that the line owns and rewrites in place.
#pragma once
#include <memory>

#include "geometry/Point.h"

namespace Geometry {

/// Two end points; the segment, or the infinite line through them, depending on the query.
///
/// The line owns its points but hands them out: whoever holds `P1` or `P2` sees every
/// `SetLine`. Others may also replace `P1` or `P2` with a point of their own to share it.
/// Assignment is deleted because it would be unclear whether it shares or copies; use
/// `SetLine` to copy coordinates.
class Line {
 public:
  /// First end.
  PointRef P1;
  /// Second end.
  PointRef P2;

  /// Two new points at (0, 0), not null.
  Line();
  /// Two new points at the coordinates of p1 and p2 (never the same objects, never null).
  Line(const Point& p1, const Point& p2);
  /// Two new points at the coordinates of l's ends.
  Line(const Line& l);
  Line& operator=(const Line&) = delete;

  /// Direction P1 -> P2 in radians, in (-pi, pi].
  float Angle() const;
  /// Distance between the ends.
  float Length() const;
  /// Angle() in degrees.
  float Slope() const;
  /// x of the infinite line at height y; a horizontal line gives inf or NaN.
  float GetX(float y) const;
  /// y of the infinite line at x; a vertical line gives inf or NaN.
  float GetY(float x) const;

  /// Copy coordinates into the line's own points, keeping the point objects.
  void SetLine(float x1, float y1, float x2, float y2);
  void SetLine(const Point& p1, const Point& p2);
  void SetLine(const Line& l);
};

/// A line whose identity is shared (rope pieces, tangents, wall sides).
using LineRef = std::shared_ptr<Line>;

}  // namespace Geometry
