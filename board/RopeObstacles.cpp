// The rope may not cross itself or a wall. Live collisions pull the rope end
// back to the first obstacle along the pointer line; the line tests only
// answer whether a line the rope would take is blocked.
#include "board/RopeObstacles.h"

#include "board/Circle.h"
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

/// Pulls the rope end back to x when x lies on the pointer line nearer its start.
bool Clamp(Line& pointerLine, Point& ropeEnd, const Point& x) {
  const Point& a = *pointerLine.P1;
  if (G::Distance(x, a) < G::Distance(ropeEnd, a) && G::Distance(x, *pointerLine.P2) < pointerLine.Length()) {
    ropeEnd = Point::Copy(x);
    pointerLine.P2->SetPoint(ropeEnd);
    return true;
  }
  return false;
}

/// Shortens k to end at x when x lies strictly inside it.
bool Shorten(Line& k, const Point& x) {
  float len = k.Length();
  if (G::Distance(x, *k.P1) < len && G::Distance(x, *k.P2) < len) {
    k.P2->SetPoint(x);
    return true;
  }
  return false;
}

}  // namespace

// ---------------------------------------------------------------- live

bool RopeObstacles::ClampRopeEnd(Line& pointerLine, Point& ropeEnd, Circle* current, bool& inArc) const {
  bool r = RopeClamp(pointerLine, ropeEnd, current);
  bool w = WallClamp(pointerLine, ropeEnd);
  bool t = ArcClamp(pointerLine, ropeEnd, current, inArc);
  return r || w || t;
}

bool RopeObstacles::RopeClamp(Line& pointerLine, Point& ropeEnd, Circle* current) const {
  bool hit = false;
  for (Circle* c : _circles) {
    if (c == current || !c->HasRope() || !c->Rope) continue;
    Point x = Geometry::Intersection(pointerLine, *c->Rope);
    if (!x.IsNull) hit |= Clamp(pointerLine, ropeEnd, x);
    Point y = c->FarthestIntersection(pointerLine);
    if (!y.IsNull && c->IntersectionIsInBounds(y)) hit |= Clamp(pointerLine, ropeEnd, y);
  }
  return hit;
}

bool RopeObstacles::WallClamp(Line& pointerLine, Point& ropeEnd) const {
  bool hit = false;
  for (Wall* wall : _walls)
    for (const auto& side : wall->Lines()) {
      Point x = G::Intersection(pointerLine, *side);
      if (!x.IsNull) hit |= Clamp(pointerLine, ropeEnd, x);
    }
  return hit;
}

bool RopeObstacles::ArcClamp(Line& pointerLine, Point& ropeEnd, Circle* current, bool& inArc) const {
  Point attach = current->AttachPoint();
  float angle = G::SignedArcAngle(*current, *pointerLine.P1, attach);
  bool hit = false;
  for (Circle* c : _circles) {
    if (c == current || c == current->PreviousCircle || !c->HasRope() || !c->Rope) continue;
    auto crossings = current->Intersections(*c->Rope);
    for (const Point& p : crossings) {
      if (p.IsNull) continue;
      float a = G::SignedArcAngle(*current, p, attach);
      if (angle > a) {
        // The crossing lies on the arc wrapped on the current circle: the end goes onto the rim there.
        pointerLine.SetLine(p, p);
        ropeEnd = Point::Copy(p);
        inArc = true;
        angle = a;
        hit = true;
      }
    }
  }
  return hit;
}

// ---------------------------------------------------------------- lines

bool RopeObstacles::Blocked(const Line& l, Circle* c, Circle* current) {
  _line.SetLine(l);
  bool r = RopeInTheWay(_line, c, current);
  bool w = WallInTheWay(_line);
  bool t = ArcInTheWay(_line, current);
  return r || w || t;
}

bool RopeObstacles::BlockedOrSolid(const Line& l, Circle* c, Circle* current) {
  _line.SetLine(l);
  bool r = RopeInTheWay(_line, c, current);
  bool w = WallInTheWay(_line);
  bool t = ArcInTheWay(_line, current);
  bool s = SolidInTheWay(_line, c, current);
  return r || w || t || s;
}

bool RopeObstacles::RopeInTheWay(Line& l, Circle* c, Circle* current) const {
  bool hit = false;
  for (Circle* x : _circles) {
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

bool RopeObstacles::WallInTheWay(Line& l) const {
  bool hit = false;
  for (Wall* wall : _walls)
    for (const auto& side : wall->Lines()) {
      Point x = G::Intersection(l, *side);
      if (!x.IsNull) hit |= Shorten(l, x);
    }
  return hit;
}

bool RopeObstacles::ArcInTheWay(Line& l, Circle* current) const {
  Point attach = current->AttachPoint();
  // The arc's angle is only needed once some rope crosses the current circle.
  float angle = 0;
  bool angleKnown = false;
  bool hit = false;
  for (Circle* c : _circles) {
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

bool RopeObstacles::SolidInTheWay(Line& l, Circle* c, Circle* current) const {
  bool hit = false;
  for (Circle* x : _circles) {
    if (x == current || !x->IsSolid || x == c || !SegmentNearCircle(l, x->Center(), x->Radius())) continue;
    Point y = x->ClosestIntersection(l);
    float len = l.Length();
    if (!y.IsNull && G::Distance(y, *l.P1) < len && G::Distance(y, *l.P2) < len) hit = true;
  }
  return hit;
}
