/*
 * Ties the straight line between P1 and P2 to the curve that draws it. Init has to run first: it
 * finds the grab end, fetches the curve's prefab and sets both ends on the circle. After that
 * RefreshMesh or SetPositionsOnAttach passes new end points to the curve, each calling CreateMesh
 * when _meshCreated is false. That flag doesn't say whether a curve exists, as RemoveMesh clears
 * it yet keeps the curve for reuse.
 */
#include "board/Rope.h"

#include <climits>
#include <cmath>
#include <cstdio>

#include "board/Circle.h"
#include "board/InputHandler.h"
#include "board/Pointer.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/PhysicsComponents.h"
#include "flow/MainCamera.h"
#include "flow/PrefabManager.h"
#include "geometry/Geometry.h"
#include "rope_view/BezierRope.h"
#include "rope_view/RopeEnd.h"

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
  _ropeEnd = Owner()->GetComponentInChildren<RopeEnd>(true);
  _bezierRopePrefab = PrefabManager::GetBezierRopePrefab();
  _mask = engine::LayerMask("RopeEnd");
  // Both ends start on the centre, so the piece has length 0 until an end is moved.
  _line.SetLine(circle->Center(), circle->Center());
  if (_ropeEnd) _ropeEnd->Init(this);
}

BezierRope* Rope::GetBezierRope() const { return _bezierRope.get(); }

void Rope::CreateMesh() {
  // A curve kept from an earlier attach skips this block and is only switched on below; its ends
  // move with the next update.
  if (!_bezierRope) {
    engine::SceneObject* obj =
        _bezierRopePrefab.Valid() ? GetEngine().Instantiate(_bezierRopePrefab, GetScene()) : nullptr;
    _bezierRope = obj ? obj->GetComponentInChildren<BezierRope>(true) : nullptr;
    if (BezierRope* curve = _bezierRope.get()) {
      // An end whose X is NaN is replaced by the other end, so the curve starts as a single point.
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
  if (BezierRope* curve = _bezierRope.get()) curve->EnableRope();
  _meshCreated = true;
}

void Rope::RefreshMesh() {
  if (_meshCreated) {
    if (BezierRope* curve = _bezierRope.get()) curve->UpdateRope(V3(P1()), V3(P2()));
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
  if (BezierRope* curve = _bezierRope.get()) curve->UpdateAttachedRope(V3(P1()), V3(P2()));
}

void Rope::RemoveMesh() {
  _meshCreated = false;
  if (BezierRope* curve = _bezierRope.get()) curve->DisableRope();
}

// Leaves _meshCreated as it is, unlike CreateMesh.
void Rope::Enable() {
  if (BezierRope* curve = _bezierRope.get()) curve->EnableRope();
}

void Rope::Disable() {
  if (BezierRope* curve = _bezierRope.get()) curve->DisableRope();
}

bool Rope::EndIsHit() const {
  engine::Camera* cam = MainCamera::Instance();
  if (!cam || !_ropeEnd) return false;
  engine::Vec3 w = cam->ScreenToWorldPoint(InputHandler::GetTouchPosition());
  // Several rope ends can overlap under one touch, so each hit is compared with this rope's own
  // end.
  for (auto* hit : engine::Physics2D::OverlapPointAll(w.xy(), _mask))
    if (hit->Owner()->GetComponent<RopeEnd>() == _ropeEnd) return true;
  return false;
}

int Rope::GetLength() const {
  // Whole units, held to 0 .. INT_MAX: a NaN or huge length must not reach the statistics as garbage.
  float d = Geometry::Geometry::Distance(P1(), P2());
  // Written as a negation because NaN fails every comparison and so lands here too; 7.9 passes and
  // becomes 7.
  if (!(d > 0)) return 0;
  if (d >= static_cast<float>(INT_MAX)) return INT_MAX;
  return static_cast<int>(d);
}
