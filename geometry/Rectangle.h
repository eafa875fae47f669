// The outline of a wall: four sides the rope is tested against.
#pragma once
#include <array>

#include "geometry/Line.h"
#include "geometry/Point.h"

namespace Geometry {

/// Four sides by slot: top (upper left -> upper right), bottom (lower left -> lower right),
/// left (upper left -> lower left), right (upper right -> lower right).
///
/// Each side owns its own copies of the corners: moving a corner through one side does
/// not move the other side that meets there.
class Rectangle {
 public:
  static constexpr int kTop = 0, kBottom = 1, kLeft = 2, kRight = 3;

  /// The sides, by the slots above.
  std::array<LineRef, 4> Lines;

  /// Four lines at (0, 0)-(0, 0).
  Rectangle();
  /// Four new lines copying the given corners.
  Rectangle(const Point& upperLeft, const Point& upperRight, const Point& lowerLeft, const Point& lowerRight);

  /// The sides; assign to replace the line object in the slot.
  LineRef& TopSide() { return Lines[kTop]; }
  LineRef& BottomSide() { return Lines[kBottom]; }
  LineRef& LeftSide() { return Lines[kLeft]; }
  LineRef& RightSide() { return Lines[kRight]; }
  const LineRef& TopSide() const { return Lines[kTop]; }
  const LineRef& BottomSide() const { return Lines[kBottom]; }
  const LineRef& LeftSide() const { return Lines[kLeft]; }
  const LineRef& RightSide() const { return Lines[kRight]; }

  /// The corners, read from the top and bottom sides.
  const PointRef& UpperLeft() const { return Lines[kTop]->P1; }
  const PointRef& UpperRight() const { return Lines[kTop]->P2; }
  const PointRef& LowerLeft() const { return Lines[kBottom]->P1; }
  const PointRef& LowerRight() const { return Lines[kBottom]->P2; }
};

}  // namespace Geometry
