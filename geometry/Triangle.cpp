/*
 * Keeps a base line, a height line and an area for three corners. Construction and SetTriangle
 * both end in Refresh, which binds the lines to the corner objects and derives the area.
 */
#include "geometry/Triangle.h"

#include <memory>
#include <utility>

#include "geometry/Geometry.h"

namespace Geometry {

Triangle::Triangle()
    : P1(std::make_shared<Point>(Point::Null())),
      P2(std::make_shared<Point>(Point::Null())),
      P3(std::make_shared<Point>(Point::Null())),
      _floor(std::make_shared<Line>()),
      _height(std::make_shared<Line>()) {
  Refresh();
}

Triangle::Triangle(PointRef p1, PointRef p2, PointRef p3) { SetTriangle(std::move(p1), std::move(p2), std::move(p3)); }

Triangle::Triangle(float x1, float y1, float x2, float y2, float x3, float y3)
    : P1(std::make_shared<Point>(x1, y1)),
      P2(std::make_shared<Point>(x2, y2)),
      P3(std::make_shared<Point>(x3, y3)),
      _floor(std::make_shared<Line>(*P1, *P2)),
      _height(std::make_shared<Line>()) {
  Refresh();
}

void Triangle::SetTriangle(PointRef p1, PointRef p2, PointRef p3) {
  P1 = std::move(p1);
  P2 = std::move(p2);
  P3 = std::move(p3);
  // The corners are dereferenced here, so none of the pointers may be null.
  _floor = std::make_shared<Line>(*P1, *P2);
  _height = std::make_shared<Line>(ProjectedPoint(*_floor, *P3), *P3);
  Refresh();
}

void Triangle::Refresh() {
  // The Line constructor copied the corners; sharing them must come first, as the projection below
  // reads the base.
  _floor->P1 = P1;
  _floor->P2 = P2;
  _height->P2 = P3;
  _height->P1 = std::make_shared<Point>(ProjectedPoint(*_floor, *P3));
  // Corners (0, 0), (4, 0), (1, 3) have base 4 and height 3, so area 6.
  _area = _floor->Length() * _height->Length() * 0.5f;
}

Point Triangle::ProjectedPoint(const Line& l, const Point& p) { return Geometry::Projection(l, p); }

}  // namespace Geometry
