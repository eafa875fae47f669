/*
 * Keeps the coordinates and the null flag in step. Of these constructors only the bool one sets
 * the flag, and each SetPoint clears it, even when the source point is null.
 */
#include "geometry/Point.h"

#include <cmath>

namespace Geometry {

Point::Point(bool /*alwaysNull*/) : X(0), Y(0), IsNull(true) {}

Point::Point(float x, float y) : X(x), Y(y), IsNull(false) {}

Point::Point(engine::Vec2 v) : X(v.x), Y(v.y), IsNull(false) {}

Point::Point(engine::Vec3 v) : X(v.x), Y(v.y), IsNull(false) {}

engine::Vec2 Point::Pos() const {
  _pos = engine::Vec2(X, Y);
  return _pos;
}

bool Point::IsNaN() const { return std::isnan(X) || std::isnan(Y); }

void Point::SetPoint(engine::Vec2 v) { SetPoint(v.x, v.y); }

void Point::SetPoint(float x, float y) {
  X = x;
  Y = y;
  IsNull = false;
}

void Point::SetPoint(const Point& p) { SetPoint(p.X, p.Y); }

}  // namespace Geometry
