// A mutable 2D point in world units (x right, y up) with a null marker.
#pragma once
#include <memory>

#include "engine/Math.h"

namespace Geometry {

/// A point that others may hold and write into; `IsNull` marks "no point here".
///
/// A null point (no intersection, no attach point) always sits at (0, 0). A point with
/// non-number coordinates is a different state: see `IsNaN`.
///
/// The C++ copy constructor and assignment copy everything, IsNull included, so results
/// can be passed around by value. `Point::Copy(p)` is the "new point at p's coordinates"
/// used when building lines and shapes: it is never null.
class Point {
 public:
  /// x coordinate.
  float X = 0;
  /// y coordinate.
  float Y = 0;
  /// True when this stands for the absence of a point.
  bool IsNull = false;

  /// The null point at (0, 0), whatever `alwaysNull` says.
  explicit Point(bool alwaysNull);
  Point(float x, float y);
  explicit Point(engine::Vec2 v);
  /// z is dropped.
  explicit Point(engine::Vec3 v);
  Point(const Point&) = default;
  Point& operator=(const Point&) = default;

  /// The null point.
  static Point Null() { return Point(true); }
  /// A new, never null point at p's coordinates (a null p gives (0, 0)).
  static Point Copy(const Point& p) { return Point(p.X, p.Y); }

  /// (X, Y), also kept in the position cache.
  engine::Vec2 Pos() const;
  /// X or Y is not a number (tangents built from inside a circle end up like this).
  bool IsNaN() const;

  /// Overwrite the coordinates in place; the point is no longer null afterwards.
  void SetPoint(engine::Vec2 v);
  void SetPoint(float x, float y);
  void SetPoint(const Point& p);

 private:
  mutable engine::Vec2 _pos;
};

/// A point whose identity is shared between lines, circles and shapes.
using PointRef = std::shared_ptr<Point>;

}  // namespace Geometry
