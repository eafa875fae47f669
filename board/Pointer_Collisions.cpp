// The rope may not cross itself or a wall. Live collisions pull the rope end
// back to the first obstacle along the pointer line; imaginary collisions only
// answer whether a line the rope would take is blocked.
#include <cmath>

#include "board/BoardHooks.h"
#include "board/Circle.h"
#include "board/Pointer.h"
#include "board/Rope.h"
#include "board/Wall.h"
#include "geometry/Geometry.h"

using Geometry::Circle;
using Geometry::Line;
using Geometry::Point;
using G = Geometry::Geometry;

namespace {

/// False only when the segment certainly stays clear of the circle's rim: then
/// none of the circle queries can give a point on the segment, and the line is
/// not shortened by it. Squared distances, no trigonometry; the slack covers the
/// rounding of the exact queries, and a non-number says "near" so those still run.
bool SegmentNearCircle(const Line& l, const Point& center, float radius) {
  float ax = l.P1->X, ay = l.P1->Y;
  float dx = l.P2->X - ax, dy = l.P2->Y - ay;
  float fx = center.X - ax, fy = center.Y - ay;
  float len2 = dx * dx + dy * dy;
  float t = len2 > 0 ? (fx * dx + fy * dy) / len2 : 0.f;
  t = t < 0 ? 0.f : (t > 1 ? 1.f : t);
  float ex = fx - t * dx, ey = fy - t * dy;
  float reach = radius * 1.01f + 0.01f;
  return !(ex * ex + ey * ey > reach * reach);
}

}  // namespace

bool Pointer::Clamp(const Point& x) {
  const Point& a = *_pointerLine.P1;
  if (G::Distance(x, a) < G::Distance(_ropePoint, a) && G::Distance(x, *_pointerLine.P2) < _pointerLine.Length()) {
    _ropePoint = Point::Copy(x);
    _pointerLine.P2->SetPoint(_ropePoint);
    return true;
  }
  return false;
}

bool Pointer::Shorten(Line& k, const Point& x) {
  float len = k.Length();
  if (G::Distance(x, *k.P1) < len && G::Distance(x, *k.P2) < len) {
    k.P2->SetPoint(x);
    return true;
  }
  return false;
}

void Pointer::Collisions() {
  bool r = RopeCollisions();
  bool w = WallCollisions();
  bool t = TangentCollisions();
  _intersecting = r || w || t;
}

bool Pointer::RopeCollisions() {
  bool hit = false;
  for (Circle* c : AllCircles) {
    if (c == CurrentCircle || !c->HasRope() || !c->Rope) continue;
    Point x = Geometry::Intersection(_pointerLine, *c->Rope);
    if (!x.IsNull) hit |= Clamp(x);
    Point y = c->FarthestIntersection(_pointerLine);
    if (!y.IsNull && c->IntersectionIsInBounds(y)) hit |= Clamp(y);
  }
  return hit;
}

bool Pointer::WallCollisions() {
  bool hit = false;
  for (Wall* wall : AllWalls)
    for (const auto& side : wall->Lines()) {
      Point x = G::Intersection(_pointerLine, *side);
      if (!x.IsNull) hit |= Clamp(x);
    }
  return hit;
}

bool Pointer::TangentCollisions() {
  Point attach = CurrentCircle->AttachPoint();
  float angle = G::SignedArcAngle(*CurrentCircle, *_pointerLine.P1, attach);
  bool hit = false;
  for (Circle* c : AllCircles) {
    if (c == CurrentCircle || c == CurrentCircle->PreviousCircle || !c->HasRope() || !c->Rope) continue;
    auto crossings = CurrentCircle->Intersections(*c->Rope);
    for (const Point& p : crossings) {
      if (p.IsNull) continue;
      float a = G::SignedArcAngle(*CurrentCircle, p, attach);
      if (angle > a) {
        // The crossing lies on the arc wrapped on the current circle: the end goes onto the rim there.
        _pointerLine.SetLine(p, p);
        _ropePoint = Point::Copy(p);
        _collidedInArc = true;
        angle = a;
        hit = true;
      }
    }
  }
  return hit;
}

// ---------------------------------------------------------------- imaginary

bool Pointer::ImaginaryCollisions(const Line& l, Circle* c) {
  _imaginaryLine.SetLine(l);
  Line& k = _imaginaryLine;
  bool r = ImaginaryRopeCollisions(k, c);
  bool w = ImaginaryWallCollisions(k);
  bool t = ImaginaryTangentCollisions(k);
  return r || w || t;
}

bool Pointer::ImaginaryRopeCollisions(Line& l, Circle* c) { return ImaginaryRopeCollisions(l, c, CurrentCircle); }
bool Pointer::ImaginaryWallCollisions(Line& l) { return ImaginaryWallCollisions(l, CurrentCircle); }
bool Pointer::ImaginaryTangentCollisions(Line& l) { return ImaginaryTangentCollisions(l, CurrentCircle); }

bool Pointer::ImaginaryCollisions(const Line& l, Circle* c, Circle* current) {
  _imaginaryLine.SetLine(l);
  Line& k = _imaginaryLine;
  bool r = ImaginaryRopeCollisions(k, c, current);
  bool w = ImaginaryWallCollisions(k, current);
  bool t = ImaginaryTangentCollisions(k, current);
  bool s = ImaginaryCircleCollisions(k, c, current);
  return r || w || t || s;
}

bool Pointer::ImaginaryRopeCollisions(Line& l, Circle* c, Circle* current) {
  bool hit = false;
  for (Circle* x : AllCircles) {
    if (x == current || !x->HasRope() || !x->Rope) continue;
    Point p = Geometry::Intersection(l, *x->Rope);
    if (!p.IsNull) hit |= Shorten(l, p);
    if (x != c && SegmentNearCircle(l, x->Center(), x->Radius())) {
      Point y = x->FarthestIntersection(l);
      if (!y.IsNull && x->IntersectionIsInBounds(y)) hit |= Shorten(l, y);
    }
  }
  return hit;
}

bool Pointer::ImaginaryWallCollisions(Line& l, Circle* /*current*/) {
  bool hit = false;
  for (Wall* wall : AllWalls)
    for (const auto& side : wall->Lines()) {
      Point x = G::Intersection(l, *side);
      if (!x.IsNull) hit |= Shorten(l, x);
    }
  return hit;
}

bool Pointer::ImaginaryTangentCollisions(Line& l, Circle* current) {
  Point attach = current->AttachPoint();
  // The arc's angle is only needed once some rope crosses the current circle.
  float angle = 0;
  bool angleKnown = false;
  bool hit = false;
  for (Circle* c : AllCircles) {
    if (c == current || c == current->PreviousCircle || !c->HasRope() || !c->Rope) continue;
    if (!SegmentNearCircle(c->Rope->Line(), current->Center(), current->Radius())) continue;
    auto crossings = current->Intersections(*c->Rope);
    for (const Point& p : crossings) {
      if (p.IsNull) continue;
      if (!angleKnown) {
        angle = G::SignedArcAngle(*current, *l.P1, attach);
        angleKnown = true;
      }
      float a = G::SignedArcAngle(*current, p, attach);
      if (angle > a) {
        l.SetLine(p, p);
        angle = a;
        hit = true;
      }
    }
  }
  return hit;
}

bool Pointer::ImaginaryCircleCollisions(Line& l, Circle* c, Circle* current) {
  bool hit = false;
  for (Circle* x : AllCircles) {
    if (x == current || !x->IsSolid || x == c || !SegmentNearCircle(l, x->Center(), x->Radius())) continue;
    Point y = x->ClosestIntersection(l);
    float len = l.Length();
    if (!y.IsNull && G::Distance(y, *l.P1) < len && G::Distance(y, *l.P2) < len) hit = true;
  }
  return hit;
}

void Pointer::RopeCutEffects() {
  if (GameWon) return;
  Rope* rope = CurrentRope();
  if (_intersecting) {
    BoardHooks::Get().RopeBlocked.Raise(_ropePoint.Pos());
    if (!_isRopeCut && _lastFrameRopeLine.Length() > rope->Length()) {
      _isRopeCut = true;
      BoardHooks::Get().RopeCut.Raise(_lastFrameRopeLine.P2->Pos(), _ropePoint.Pos(), _pointerDelta);
    }
  } else {
    BoardHooks::Get().RopeFreed.Raise();
    _isRopeCut = false;
  }
  _lastFrameRopeLine.SetLine(rope->Line());
}
