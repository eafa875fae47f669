// The straight rope piece that leaves a circle: from the tangent point where it
// leaves (P1) to its far end (P2), drawn by a rope curve.
#pragma once
#include <cstdint>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Template.h"
#include "geometry/Line.h"
#include "geometry/Point.h"

class RopeCurveView;
class RopeEndView;
namespace Geometry {
class Circle;
}

/// One circle's rope piece; lives on the circle's copy of the rope template.
class Rope : public engine::Component {
 public:
  /// P1: where the rope leaves the owning circle; P2: the far end.
  Geometry::Line& Line() { return _line; }
  const Geometry::Line& Line() const { return _line; }
  Geometry::Point& P1() { return *_line.P1; }
  Geometry::Point& P2() { return *_line.P2; }
  const Geometry::Point& P1() const { return *_line.P1; }
  const Geometry::Point& P2() const { return *_line.P2; }
  /// Copy coordinates into the ends.
  void SetP1(const Geometry::Point& p) { _line.P1->SetPoint(p); }
  void SetP2(const Geometry::Point& p) { _line.P2->SetPoint(p); }
  float Length() const { return _line.Length(); }
  /// A pointer exists and this is the rope of its current circle.
  bool IsCurrent() const;

  void Init(Geometry::Circle* circle);
  void SetLine(const Geometry::Point& p1, const Geometry::Point& p2) { _line.SetLine(p1, p2); }
  void SetLine(const Rope& rope) { _line.SetLine(rope._line); }
  void SetLine(const Geometry::Line& line) { _line.SetLine(line); }
  /// Shows the curve, making it on first need.
  void CreateMesh();
  /// Moves the shown curve's ends (slack), or shows it.
  void RefreshMesh();
  /// Shows the curve and pulls it taut between P1 and P2.
  void SetPositionsOnAttach();
  /// Hides the curve; it is kept for the next attach.
  void RemoveMesh();
  void Enable();
  void Disable();
  /// The touch lies on this rope's grab area (layer "RopeEnd").
  bool EndIsHit() const;
  /// P1 to P2, truncated towards zero; 0 for NaN, at most INT_MAX.
  int GetLength() const;

  Geometry::Circle* GetCircle() const { return _circle; }
  /// The grab area at the free end, and the curve that draws the piece (made
  /// on first need), or null.
  RopeEndView* GetRopeEnd() const { return _ropeEnd; }
  RopeCurveView* GetCurve() const;
  bool MeshCreated() const { return _meshCreated; }

 private:
  Geometry::Line _line;
  Geometry::Circle* _circle = nullptr;
  RopeEndView* _ropeEnd = nullptr;
  bool _meshCreated = false;
  // The curve's component, kept weakly (it lives on an object of its own), and its view.
  engine::Ref<engine::Component> _curveComponent;
  RopeCurveView* _curve = nullptr;
  engine::Template _bezierRopePrefab;
  uint32_t _mask = 0;
};

namespace Geometry {
/// Segment against a rope piece: the kernel's segment query on the rope's line.
Point Intersection(const Line& line, const ::Rope& otherRope);
}  // namespace Geometry
