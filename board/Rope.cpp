/*
 * Draws one circle's straight rope piece through a curve object made on first need and then
 * reused, and answers touch and length queries about it. The line's two ends are the data; the
 * mesh calls copy their coordinates to the curve, so a moved end shows only after such a call.
 * Init must run first, since it supplies the curve template, the grab area and its layer mask.
 */
#include "board/Rope.h"

#include <climits>
#include <cmath>
#include <cstdio>

#include "board/BoardHooks.h"
#include "board/BoardViews.h"
#include "board/Circle.h"
#include "board/InputHandler.h"
#include "board/Pointer.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/PhysicsComponents.h"
#include "geometry/Geometry.h"

namespace {
engine::Vec3 V3(const Geometry::Point& p) { return {p.X, p.Y, 0}; }

std::string PositionText(const Geometry::Point& p) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "(%.2f, %.2f)", p.X, p.Y);
  return buf;
}
}  // namespace

namespace Geometry {
Point Intersection(const Line& line, const ::Rope& otherRope) {
  return Geometry::Intersection(line, otherRope.Line());
}
}  // namespace Geometry

bool Rope::IsCurrent() const {
  Pointer* p = Pointer::Instance.get();
  return p && p->CurrentCircle && p->CurrentCircle->Rope == this;
}

void Rope::Init(Geometry::Circle* circle) {
  _circle = circle;
  _ropeEnd = Owner()->GetComponentInChildren<RopeEndView>(true);
  _bezierRopePrefab = BoardHooks::TemplateOf(BoardHooks::Get().ropeCurveTemplate);
  _mask = engine::LayerMask("RopeEnd");
  _line.SetLine(circle->Center(), circle->Center());
  if (_ropeEnd) _ropeEnd->Init(this);
}

// _curve is a plain pointer, so the weak component reference is tested first: once that component
// is gone this gives null and CreateMesh builds a new curve.
RopeCurveView* Rope::GetCurve() const { return _curveComponent ? _curve : nullptr; }

void Rope::CreateMesh() {
  if (!_curveComponent) {
    engine::SceneObject* obj =
        _bezierRopePrefab.Valid() ? GetEngine().Instantiate(_bezierRopePrefab, GetScene()) : nullptr;
    _curve = obj ? obj->GetComponentInChildren<RopeCurveView>(true) : nullptr;
    _curveComponent = dynamic_cast<engine::Component*>(_curve);
    if (RopeCurveView* curve = GetCurve()) {
      // A NaN end collapses the curve onto the other end: with P1 NaN and P2 at (3, 4), both ends
      // start at (3, 4).
      if (std::isnan(P1().X)) {
        engine::Log::Warning("p1 IS naN : " + PositionText(P2()));
        curve->InitRope(V3(P2()), V3(P2()));
      } else if (std::isnan(P2().X)) {
        engine::Log::Warning("P2 is Nan : " + PositionText(P1()));
        curve->InitRope(V3(P1()), V3(P1()));
      } else {
        curve->InitRope(V3(P1()), V3(P2()));
      }
    }
  }
  if (RopeCurveView* curve = GetCurve()) curve->EnableRope();
  _meshCreated = true;
}

void Rope::RefreshMesh() {
  if (_meshCreated) {
    if (RopeCurveView* curve = GetCurve()) curve->UpdateRope(V3(P1()), V3(P2()));
  } else {
    CreateMesh();
    _meshCreated = true;
  }
}

void Rope::SetPositionsOnAttach() {
  if (!_meshCreated) {
    CreateMesh();
    _meshCreated = true;
  }
  if (RopeCurveView* curve = GetCurve()) curve->UpdateAttachedRope(V3(P1()), V3(P2()));
}

void Rope::RemoveMesh() {
  // Sends the next refresh or attach back through CreateMesh, which enables the kept curve again.
  _meshCreated = false;
  if (RopeCurveView* curve = GetCurve()) curve->DisableRope();
}

void Rope::Enable() {
  if (RopeCurveView* curve = GetCurve()) curve->EnableRope();
}

void Rope::Disable() {
  if (RopeCurveView* curve = GetCurve()) curve->DisableRope();
}

bool Rope::EndIsHit() const {
  engine::Camera* cam = BoardHooks::Get().MainCamera();
  if (!cam || !_ropeEnd) return false;
  engine::Vec3 w = cam->ScreenToWorldPoint(InputHandler::GetTouchPosition());
  for (auto* hit : engine::Physics2D::OverlapPointAll(w.xy(), _mask))
    if (hit->Owner()->GetComponent<RopeEndView>() == _ropeEnd) return true;
  return false;
}

int Rope::GetLength() const {
  // Whole units, held to 0 .. INT_MAX: a NaN or huge length must not reach the statistics as garbage.
  float d = Geometry::Geometry::Distance(P1(), P2());
  // Negated so that NaN, which fails the comparison, also gives 0.
  if (!(d > 0)) return 0;
  // As a float INT_MAX rounds up to 2147483648, so >= keeps that value from the cast below, where
  // it would overflow; 7.9 gives 7.
  if (d >= static_cast<float>(INT_MAX)) return INT_MAX;
  return static_cast<int>(d);
}
