#include "rope_view/RopeCord.h"

#include <algorithm>
#include <cmath>

#include "board/Circle.h"
#include "board/Pointer.h"
#include "board/Rope.h"
#include "engine/Renderers.h"
#include "engine/SceneObject.h"
#include "rope_view/BezierControlPoint.h"
#include "rope_view/BezierHandle.h"
#include "rope_view/BezierRope.h"

namespace {
constexpr float kTwoPi = 6.28318531f;
// Arcs within this of a full turn are the same point seen through rounding.
constexpr float kFullTurnSlack = 0.01f;
}  // namespace

void RopeCord::AppendArc(engine::Vec2 center, float radius, bool clockwise, engine::Vec2 from, engine::Vec2 to,
                         std::vector<engine::Vec3>& out) {
  if (!(radius > 0) || !std::isfinite(radius)) return;
  float a0 = std::atan2(from.y - center.y, from.x - center.x);
  float a1 = std::atan2(to.y - center.y, to.x - center.x);
  if (!std::isfinite(a0) || !std::isfinite(a1)) return;
  // Clockwise with y up turns to smaller angles.
  float sweep = clockwise ? a0 - a1 : a1 - a0;
  sweep = std::fmod(sweep, kTwoPi);
  if (sweep < 0) sweep += kTwoPi;
  if (sweep > kTwoPi - kFullTurnSlack) sweep = 0;
  float step = 2 * std::acos(std::max(-1.f, 1 - kArcTolerance / radius));
  int n = std::max(1, static_cast<int>(std::ceil(sweep / std::max(step, 1e-3f))));
  float dir = clockwise ? -1.f : 1.f;
  for (int i = 0; i <= n; ++i) {
    float a = a0 + dir * sweep * static_cast<float>(i) / static_cast<float>(n);
    out.push_back({center.x + radius * std::cos(a), center.y + radius * std::sin(a), BezierHandle::Bezier::kDepth});
  }
}

void RopeCord::OnCreate() {
  _line = GetComponent<engine::LineRenderer>();
  _pointer = GetComponent<Pointer>();
  if (_line) {
    _line->color = kColor;
    _line->sortingLayer = "Rope";
    _line->sortingOrder = 5;
    _line->widthMultiplier = kWidth;
    _line->numCornerVertices = 10;
    _line->numCapVertices = 10;
  }
}

BezierRope* RopeCord::Piece(Geometry::Circle* c) const {
  BezierRope* piece = c && c->Rope ? BezierRopeOf(*c->Rope) : nullptr;
  return piece && piece->IsActive ? piece : nullptr;
}

bool RopeCord::BuildPoints(std::vector<engine::Vec3>& out) {
  out.clear();
  Pointer* p = _pointer;
  if (!p) return false;
  // Every board piece belongs to the cord, shown or not, so none draws itself.
  for (Geometry::Circle* c : p->AllCircles)
    if (c && c->Rope)
      if (BezierRope* piece = BezierRopeOf(*c->Rope)) piece->SetInCord(true);

  Geometry::Circle* first = p->FirstCircle();
  Geometry::Circle* c = first;
  BezierRope* before = nullptr;  // the piece drawn last, which arrives on c
  bool closed = false;
  // Each circle is visited once; the bound also guards a chain that loops early.
  for (size_t steps = 0; c && steps <= p->AllCircles.size(); ++steps) {
    BezierRope* piece = Piece(c);
    if (!piece) break;  // a hidden piece (its far end inside a peg) ends the cord
    engine::Vec2 leave = piece->ControlPoints[0] ? piece->ControlPoints[0]->Position().xy() : engine::Vec2{};
    if (before && before->ControlPoints[1]) {
      out.pop_back();  // the arc starts where the piece before ended
      AppendArc(c->Center().Pos(), c->Radius(), c->IsClockwise, before->ControlPoints[1]->Position().xy(), leave,
                out);
      out.pop_back();  // and the piece starts where the arc ends
    }
    piece->SamplePoints(_piece);
    out.insert(out.end(), _piece.begin(), _piece.end());
    before = piece;
    if (c == p->CurrentCircle && !p->GameWon) break;
    Geometry::Circle* next = c->NextCircle;
    if (next == first) {
      // The closing arc: round the first circle back to where the cord began.
      if (p->GameWon && before->ControlPoints[1] && !out.empty()) {
        engine::Vec3 start = out.front();
        out.pop_back();
        AppendArc(first->Center().Pos(), first->Radius(), first->IsClockwise,
                  before->ControlPoints[1]->Position().xy(), start.xy(), out);
        closed = true;
      }
      break;
    }
    if (!next || !next->IsUsed) break;
    c = next;
  }
  return closed;
}

void RopeCord::OnLateUpdate() {
  if (!_line) return;
  _line->loop = BuildPoints(_points);
  _line->SetPositions(_points);
}

void AddRopeCord(engine::SceneObject& pointerObject) {
  pointerObject.AddComponent<engine::LineRenderer>();
  pointerObject.AddComponent<RopeCord>();
}
