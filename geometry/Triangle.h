// A triangle with its base, height line and area.
#pragma once

#include "geometry/Line.h"
#include "geometry/Point.h"

namespace Geometry {

/// Corners P1, P2, P3 with P1-P2 as the base; the area is kept up to date by Refresh().
///
/// After Refresh() the base holds P1 and P2 themselves, so it follows the corners; the
/// height line and the area change only at the next Refresh().
class Triangle {
 public:
  /// The corners; P1-P2 is the base.
  PointRef P1, P2, P3;

  /// Three null corners; the area is not a number (the base has no slope).
  Triangle();
  /// Shares the given corner objects.
  Triangle(PointRef p1, PointRef p2, PointRef p3);
  /// New corners at the given coordinates.
  Triangle(float x1, float y1, float x2, float y2, float x3, float y3);

  /// Shares the given corner objects and refreshes.
  void SetTriangle(PointRef p1, PointRef p2, PointRef p3);
  /// Ties the base to P1 and P2, drops the height from P3 and recomputes the area.
  void Refresh();

  /// Half the base length times the height length, as of the last Refresh().
  float Area() const { return _area; }
  /// The base, P1 to P2.
  const Line& Floor() const { return *_floor; }
  /// From the foot of the perpendicular from P3 on the base line, to P3.
  const Line& Height() const { return *_height; }

  /// Foot of the perpendicular from p on the infinite line through l; never null.
  static Point ProjectedPoint(const Line& l, const Point& p);

 private:
  float _area = 0;
  LineRef _floor;
  LineRef _height;
};

}  // namespace Geometry
