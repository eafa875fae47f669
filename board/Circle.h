// A peg of the board: centre, radius, winding, its place in the wrapped chain
// and the tangent lines the wrapping engine reads every frame.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Routine.h"
#include "geometry/CircleShape.h"
#include "geometry/Line.h"
#include "geometry/Point.h"

namespace engine {
class SpriteRenderer;
}
class Rope;

namespace Geometry {

/// One peg. Owns its rope piece (a copy of the rope template) and the lines
/// that describe the common tangents with the circle the rope comes from.
///
/// Lines and points are written in place (coordinates copied), never replaced,
/// so the per-frame work does not allocate.
class Circle : public engine::Component, public CircleShape {
 public:
  /// Raised with the new winding each time the player reverses the first circle.
  engine::Event<bool> OnFirstCircleRotationChange;

  /// Editor data: the circle the rope is tied to (one per level).
  bool IsFirstCircle = false;
  /// Editor data: blocks tangents in the solution search; aura pulses inwards when it also has siblings.
  bool IsSolid = false;
  /// The rope currently wraps this circle.
  bool IsUsed = false;
  /// Set by the level controller once the board is initialised.
  bool IsGameReady = false;
  /// Editor data: never attached while one of these is the current circle.
  std::vector<Circle*> Siblings;

  /// The circle the rope comes from; none for the first circle until the rope closes.
  Circle* PreviousCircle = nullptr;
  /// The circle the rope goes on to.
  Circle* NextCircle = nullptr;

  /// From the centre (P1) to the rope's far end (P2).
  Line Axis;
  /// The chosen outer / inner common tangent continued from this circle's tangent point to the +-100 frame.
  Line OuterTangentToInfinity;
  Line InnerTangentToInfinity;
  /// Copies of the chosen outer / inner common tangents (P1 on the reference circle, P2 on this one).
  Line ChosenOuterTangent;
  Line ChosenInnerTangent;

  /// The rope piece that leaves this circle.
  ::Rope* Rope = nullptr;

  /// Where the rope leaves this circle (T1 or T2, by winding).
  Point T = Point::Null();
  /// Tangent point from the far end, turned counter-clockwise from the axis.
  Point T1 = Point::Null();
  /// Tangent point from the far end, turned clockwise from the axis.
  Point T2 = Point::Null();
  /// The rope winds clockwise around this circle (y up).
  bool IsClockwise = true;

  float Radius() const { return _radius; }
  const Point& Center() const { return _center; }

  // Derived state.
  bool HasRope() const { return IsUsed || IsFirstCircle; }
  /// The rope arrived along an outer tangent (the previous circle winds the same way).
  bool IsOuter() const { return PreviousCircle && PreviousCircle->IsClockwise == IsClockwise; }
  /// The arriving tangent continued past this circle; null for the first circle.
  const Line* DetachTangent() const;
  /// Where the rope arrives on this circle; a null point for the first circle.
  Point AttachPoint() const;
  bool HasSiblings() const { return !Siblings.empty(); }

  // Board set-up and tangents.
  void Init();
  void RefreshInnerOuterTangents(const Circle& circ);
  void ChooseIOTangent(bool whichTan);
  void RefreshAndChooseIOTangents(const Circle& circle);
  void RefreshAndChooseIOTangents(const Circle& circle, bool isClockwise);
  void RefreshTangents(bool render);
  void RefreshTangents(bool render, bool isClockwise);
  void ChooseTangent(bool isClockWise);
  void RefreshRope(const Point& p, bool render);
  void RefreshRopeOnAttach(const Point& p);
  void RefreshRopeOnAttach(const Point& p, bool isClockwise);
  void RefreshRopeOnAttachWithoutRender(const Point& p);
  void RefreshRopeOnAttachWithoutRender(const Point& p, bool isClockwise);

  // Arc bounds.
  void SetAttachedDegree(const Point& point);
  void SetFirstCircleAttachedDegree(bool otherCircleClockWise);
  void SetFirstCircleAttachedDegree(bool otherCircleClockWise, bool isClockwise);
  /// p's direction lies on the wrapped arc, widened by 10 degrees at each end.
  bool IntersectionIsInBounds(const Point& p) override;
  bool IsSibling(const Circle* c) const;

  // Kernel queries with this circle's centre and radius.
  Point ClosestIntersection(const Line& line);
  Point FarthestIntersection(const Line& line);
  Point ClosestIntersection(const ::Rope& rope);
  Point FarthestIntersection(const ::Rope& rope);
  std::array<Point, 2> Intersections(const Line& line);
  std::array<Point, 2> Intersections(const ::Rope& rope);

  // Touch against this circle.
  bool CircleIsHit() const;
  bool CircleIsClicked() const;
  bool CircleIsPressed() const;

  void ChangeFirstCircleRotation();
  /// Spin to apply again every frame, decaying; angles in degrees.
  void SetRotation(engine::Vec3 rotation);
  engine::Quat PendingRotation() const { return _rotationQuaternion; }
  /// Fades the highlight overlay in or out over a fifth of a second.
  void Highlight(bool highlight);
  bool IsHighlightFading() const { return IsRoutineRunning(_highlightCoroutine); }
  void ChangeRadius(float newRadius);
  void ChangeCoordinates(float newX, float newY);

  // Read-only views of the common tangents and arc radii (tests, debug overlay).
  const Line& OuterTangent() const { return _outerTangent; }
  const Line& OuterTangent2() const { return _outerTangent2; }
  const Line& InnerTangent() const { return _innerTangent; }
  const Line& InnerTangent2() const { return _innerTangent2; }
  const Line& StartRadius() const { return _startRadius; }
  const Line& EndRadius() const { return _endRadius; }
  engine::SpriteRenderer* OverlaySprite() const { return _opaqueSpriteRenderer; }

  // CircleShape.
  const Point& ShapeCenter() const override { return _center; }
  float ShapeRadius() const override { return _radius; }
  bool ShapeIsClockwise() const override { return IsClockwise; }
  const Line& ShapeOuterTangentToInfinity() const override { return OuterTangentToInfinity; }
  const Line& ShapeInnerTangentToInfinity() const override { return InnerTangentToInfinity; }

  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;

 private:
  void RefreshRay();
  engine::Routine FadeIn();
  engine::Routine HighlightCoroutine(bool highlight);

  Line _outerTangent;
  Line _innerTangent;
  Line _outerTangent2;
  Line _innerTangent2;
  engine::SceneObject* _gameRope = nullptr;
  float _sin = 0;
  float _cos = 0;
  Line _startRadius;
  Line _endRadius;
  Line _intersectRadius;
  /// A line's direction, measured again only when its ends have moved.
  struct AngleCache {
    uint32_t bits[4] = {0, 0, 0, 0};
    bool known = false;
    float angle = 0;
    float Of(const Line& l);
  };
  AngleCache _startAngle;
  AngleCache _endAngle;
  engine::Quat _rotationQuaternion;
  engine::SpriteRenderer* _spriteRenderer = nullptr;
  engine::SpriteRenderer* _opaqueSpriteRenderer = nullptr;
  engine::Color _color;
  engine::RoutineHandle _circleFadeInCoroutine;
  float _radius = 0;
  Point _center{0.f, 0.f};
  engine::RoutineHandle _highlightCoroutine;
};

}  // namespace Geometry
