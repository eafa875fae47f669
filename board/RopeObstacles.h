// What holds the rope back: other rope pieces, walls, the arc wrapped on the
// current peg, and (for the searches) solid pegs. The live test pulls the
// rope end back to the first obstacle on its way; the line test only answers
// whether a line the rope would take is blocked.
#pragma once
#include <vector>

#include "geometry/Line.h"
#include "geometry/Point.h"

namespace Geometry {
class Circle;
}
class Wall;

/// Reads the board's pegs and walls (the pointer's lists, which outlive it);
/// owned by the pointer.
class RopeObstacles {
 public:
  using Circle = Geometry::Circle;

  RopeObstacles(const std::vector<Circle*>& circles, const std::vector<Wall*>& walls)
      : _circles(circles), _walls(walls) {}

  /// The rope end on `pointerLine` (from the current peg to `ropeEnd`): pulls
  /// both back to the first rope piece, wall or wrapped arc in the way. An end
  /// stopped on the current peg's arc sets `inArc`. True when anything clamped.
  bool ClampRopeEnd(Geometry::Line& pointerLine, Geometry::Point& ropeEnd, Circle* current, bool& inArc) const;

  /// Is line l, which the rope would take from `current` towards peg c, blocked
  /// by rope, a wall or current's wrapped arc? l is not changed.
  bool Blocked(const Geometry::Line& l, Circle* c, Circle* current);
  /// The searches' form: solid pegs in the way block too.
  bool BlockedOrSolid(const Geometry::Line& l, Circle* c, Circle* current);

 private:
  bool RopeClamp(Geometry::Line& pointerLine, Geometry::Point& ropeEnd, Circle* current) const;
  bool WallClamp(Geometry::Line& pointerLine, Geometry::Point& ropeEnd) const;
  bool ArcClamp(Geometry::Line& pointerLine, Geometry::Point& ropeEnd, Circle* current, bool& inArc) const;
  bool RopeInTheWay(Geometry::Line& l, Circle* c, Circle* current) const;
  bool WallInTheWay(Geometry::Line& l) const;
  bool ArcInTheWay(Geometry::Line& l, Circle* current) const;
  bool SolidInTheWay(Geometry::Line& l, Circle* c, Circle* current) const;

  const std::vector<Circle*>& _circles;
  const std::vector<Wall*>& _walls;
  // Scratch copy of the line tested, so the frame step does not allocate.
  Geometry::Line _line;
};
