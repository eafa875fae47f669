// The little the geometry queries need to know about a peg.
#pragma once

#include "geometry/Line.h"
#include "geometry/Point.h"

namespace Geometry {

/// What the kernel reads of a peg; the board's Circle implements it.
class CircleShape {
 public:
  virtual ~CircleShape() = default;
  virtual const Point& ShapeCenter() const = 0;
  virtual float ShapeRadius() const = 0;
  virtual bool ShapeIsClockwise() const = 0;
  virtual const Line& ShapeOuterTangentToInfinity() const = 0;
  virtual const Line& ShapeInnerTangentToInfinity() const = 0;
  /// Whether p lies on the arc the rope wraps on this peg; may write scratch state.
  virtual bool IntersectionIsInBounds(const Point& p) = 0;
};

}  // namespace Geometry
