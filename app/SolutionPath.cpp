/*
 * Runs the solver in a temporary LevelSession, copies the resulting chain into SolvedPeg values,
 * then turns such values into a drag polyline. The copies hold no pointers into the board, so they
 * outlive the session. Both functions take the pegs in rope order, beginning at the first one.
 */
#include "app/SolutionPath.h"

#include <algorithm>
#include <cmath>

#include "app/LevelSession.h"
#include "board/Circle.h"
#include "board/Pointer.h"
#include "board/Rope.h"

namespace {

using engine::Vec2;

Vec2 At(const Geometry::Point& p) { return {p.X, p.Y}; }

// Finger points around a peg at distance `radius`, from angle a0 to a1 in its winding.
void CarryRound(const SolvedPeg& p, Vec2 from, Vec2 to, float radius, std::vector<Vec2>& out) {
  const float tau = 6.2831853f;
  float a0 = std::atan2(from.y - p.center.y, from.x - p.center.x);
  float a1 = std::atan2(to.y - p.center.y, to.x - p.center.x);
  // atan2 answers within one turn, so the end angle is shifted by tau until it lies on the
  // winding's side. Clockwise from -3 to 3 becomes -3 to -3.283: a sweep of 0.283 in one step, not
  // 6 the wrong way round.
  if (p.clockwise)
    while (a1 > a0) a1 -= tau;
  else
    while (a1 < a0) a1 += tau;
  int steps = std::max(1, static_cast<int>(std::fabs(a1 - a0) / 0.15f));
  for (int k = 0; k <= steps; ++k) {
    float a = a0 + (a1 - a0) * k / steps;
    Vec2 q = p.center + Vec2{std::cos(a), std::sin(a)} * radius;
    // A finger cannot leave a 540 x 960 screen (about +-2.8 by +-5 world units).
    out.push_back({std::fmax(-2.75f, std::fmin(2.75f, q.x)), std::fmax(-4.95f, std::fmin(4.95f, q.y))});
  }
}

}  // namespace

std::vector<SolvedPeg> SearchSolutionChain(const LevelData& level) {
  LevelSession s(level);
  s.RunFrames(5);
  if (Pointer* p = s.GetPointer()) p->KeyS().playFirstFound = true;
  s.TapKey("S");
  std::vector<SolvedPeg> chain;
  Geometry::Circle* first = s.GetPointer() ? s.GetPointer()->FirstCircle() : nullptr;
  // The size test stops a ring that never returns to the first peg, after one peg more than the
  // level has.
  for (Geometry::Circle* c = first; c && chain.size() <= level.circles.size();) {
    SolvedPeg p{At(c->Center()), c->Radius(), c->IsClockwise, {}, At(c->Rope->P1())};
    // The first peg's arrive merely repeats its leave, since HandSolutionPath enters that peg from
    // the rest point.
    p.arrive = c->PreviousCircle && c != first ? At(c->PreviousCircle->Rope->P2()) : p.leave;
    chain.push_back(p);
    c = c->NextCircle;
    if (c == first) break;
  }
  return chain;
}

std::vector<engine::Vec2> HandSolutionPath(const std::vector<SolvedPeg>& chain) {
  if (chain.empty()) return {};
  const float outside = 0.35f;
  const SolvedPeg& first = chain.front();
  Vec2 rest = first.center + Vec2{first.radius * (first.clockwise ? 1.f : -1.f), -1.5f * first.radius};
  std::vector<Vec2> path{rest};
  CarryRound(first, rest, first.leave, first.radius + outside, path);
  for (size_t i = 1; i < chain.size(); ++i) CarryRound(chain[i], chain[i].arrive, chain[i].leave, chain[i].radius + outside, path);
  path.push_back(first.center);
  return path;
}
