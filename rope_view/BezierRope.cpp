#include "rope_view/BezierRope.h"

#include "board/Rope.h"
#include "engine/Input.h"
#include "engine/PhysicsComponents.h"
#include "engine/Renderers.h"
#include "rope_view/BezierControlPoint.h"

void BezierRope::OnCreate() {
  IsActive = false;
  _lineRenderer = GetComponent<engine::LineRenderer>();
  if (_lineRenderer) {
    _lineRenderer->sortingLayer = "Rope";
    _lineRenderer->sortingOrder = 5;
    _lineRenderer->widthMultiplier = 0.15f;
    _lineRenderer->numCornerVertices = 10;
    _lineRenderer->numCapVertices = 10;
    // Starts off, so the first ShowOwnLine that shows the line samples its points before turning
    // it on.
    _lineRenderer->SetEnabled(false);
  }
  _positions.resize(BEZIER_ITERATION + 1);
}

void BezierRope::SetEnds(engine::Vec3 p0, engine::Vec3 p1) {
  if (ControlPoints[0]) ControlPoints[0]->SetPosition(p0);
  if (ControlPoints[1]) ControlPoints[1]->SetPosition(p1);
}

void BezierRope::InitRope(engine::Vec3 p0, engine::Vec3 p1) {
  SetEnds(p0, p1);
  if (Handle) Handle->SetPosition((p0 + p1) * 0.5f);
}

void BezierRope::UpdateRope(engine::Vec3 p0, engine::Vec3 p1) { SetEnds(p0, p1); }

// With the handle on the midpoint the quadratic reduces to the straight line between the ends, so
// the rope shows no sag.
void BezierRope::UpdateAttachedRope(engine::Vec3 p0, engine::Vec3 p1) { InitRope(p0, p1); }

void BezierRope::EnableRope() {
  if (IsActive) return;
  IsActive = true;
  ShowOwnLine();
}

void BezierRope::ShowOwnLine() {
  if (!_lineRenderer) return;
  bool show = IsActive && !_inCord;
  // Drawn at once, so the piece is not missing in the frame it appears (a
  // curve made during a frame has its first late update only in the next one).
  if (show && !_lineRenderer->Enabled()) {
    SamplePoints(_positions);
    _lineRenderer->SetPositions(_positions);
  }
  _lineRenderer->SetEnabled(show);
}

void BezierRope::SetInCord(bool inCord) {
  if (_inCord == inCord) return;
  _inCord = inCord;
  ShowOwnLine();
}

void BezierRope::DisableRope() {
  if (!IsActive) return;
  IsActive = false;
  ShowOwnLine();
  // Clears the handle's speed, so the swing it had while shown does not carry on under the hidden
  // line.
  if (Handle) Handle->StopHandle();
}

void BezierRope::SetEndDynamic(int index, bool dynamic) {
  BezierControlPoint* end = ControlPoints[index];
  if (engine::Rigidbody2D* body = end ? end->Body() : nullptr)
    body->SetBodyType(dynamic ? engine::BodyType::Dynamic : engine::BodyType::Kinematic);
}

void BezierRope::DetachToPhysics() {
  SetEndDynamic(0, true);
  SetEndDynamic(1, true);
}

void BezierRope::SwitchToPhysics() { SetEndDynamic(1, true); }

void BezierRope::SwitchToSimulated() { SetEndDynamic(1, false); }

// A missing end counts as the origin and a missing handle as the midpoint. The curve bends only
// halfway to the handle: ends (0, 0) and (4, 0) with the handle at (2, -1) give (2, -0.5) at t =
// 0.5.
engine::Vec3 BezierRope::GetPoint(float t) const {
  engine::Vec3 p0 = ControlPoints[0] ? ControlPoints[0]->Position() : engine::Vec3{};
  engine::Vec3 p2 = ControlPoints[1] ? ControlPoints[1]->Position() : engine::Vec3{};
  engine::Vec3 p1 = Handle ? Handle->Position() : (p0 + p2) * 0.5f;
  return Bezier::GetPoint(p0, p1, p2, t);
}

engine::Vec3 BezierRope::GetPointStraight(float t) const {
  engine::Vec3 p0 = ControlPoints[0] ? ControlPoints[0]->Position() : engine::Vec3{};
  engine::Vec3 p1 = ControlPoints[1] ? ControlPoints[1]->Position() : engine::Vec3{};
  return Bezier::GetPointStraight(p0, p1, t);
}

float BezierRope::EndDistance() const {
  // The 0 is below kStraightBelow, so SamplePoints then takes the straight branch.
  if (!ControlPoints[0] || !ControlPoints[1]) return 0;
  return (ControlPoints[1]->Position() - ControlPoints[0]->Position()).Length();
}

void BezierRope::SamplePoints(std::vector<engine::Vec3>& out) const {
  out.resize(BEZIER_ITERATION + 1);
  // The ends and the handle are looked up once: a world position walks up the
  // object's parents, and every piece of the rope is sampled every frame.
  const engine::Vec3 p0 = ControlPoints[0] ? ControlPoints[0]->Position() : engine::Vec3{};
  const engine::Vec3 p2 = ControlPoints[1] ? ControlPoints[1]->Position() : engine::Vec3{};
  // Short pieces would only show the handle's jitter, so they stay straight.
  const bool straight = (ControlPoints[0] && ControlPoints[1] ? (p2 - p0).Length() : 0.f) < kStraightBelow;
  const engine::Vec3 p1 = straight ? engine::Vec3{} : Handle ? Handle->Position() : (p0 + p2) * 0.5f;
  for (int i = 0; i <= BEZIER_ITERATION; ++i) {
    float t = static_cast<float>(i) / BEZIER_ITERATION;
    out[i] = straight ? Bezier::GetPointStraight(p0, p2, t) : Bezier::GetPoint(p0, p1, p2, t);
  }
}

void BezierRope::OnLateUpdate() {
  if (!IsActive) return;
  // Done for a piece in the cord too, so its handle keeps to the current span: ends 3 apart set
  // each spring to 1.5.
  if (Handle) Handle->UpdateSpringDistances(EndDistance());
  if (!_inCord) {
    SamplePoints(_positions);
    if (_lineRenderer) _lineRenderer->SetPositions(_positions);
  }

  // Developer keys: let the far end drop, or put it back under the board's control.
  if (engine::Input::GetKeyDown("P")) SwitchToPhysics();
  if (engine::Input::GetKeyDown("O")) SwitchToSimulated();
}

BezierRope* BezierRopeOf(const Rope& rope) { return dynamic_cast<BezierRope*>(rope.GetCurve()); }
