/*
 * Turns level data into rope orders: one found by the solver, one read off the hint lines.
 * SolveLevel and FirstPegBlockedIn build a solver board from the level and question that, while
 * HintOrder works on level.circles directly through NearestPeg. Steps name pegs by index, and
 * windings are judged by which side of the rope the peg's centre lies on.
 */
#include "levels/LevelSolution.h"

#include <cmath>

#include "levels/SolverBoard.h"

namespace {

using engine::Vec2;

float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

}  // namespace

// Takes the difference of the two directions seen from the centre, negated for clockwise, and
// wraps it. From 0 to 90 degrees is pi/2 counter-clockwise and 3 pi/2 clockwise. Equal directions
// give 0, not a full turn. The second loop also catches a tiny negative angle that rounds to tau
// once tau is added.
float ArcAngle(Vec2 center, Vec2 from, Vec2 to, bool clockwise) {
  const float tau = 6.2831853f;
  float a = std::atan2(to.y - center.y, to.x - center.x) - std::atan2(from.y - center.y, from.x - center.x);
  if (clockwise) a = -a;
  while (a < 0) a += tau;
  while (a >= tau) a -= tau;
  return a;
}

LevelSolution SolveLevel(const LevelData& level, long long nodeBudget) {
  LevelSolution out;
  const solver::Board board = SolverBoardOf(level);
  solver::Limits limits;
  limits.nodeBudget = nodeBudget;
  limits.analysisBudget = 0;  // key S needs only a winning order
  solver::Result r = solver::Solve(board, limits);
  out.nodes = r.nodes;
  out.gaveUp = r.verdict == solver::Verdict::Stopped;
  // A win also needs one piece per step, because the loop below indexes both lists with the same
  // k.
  out.won = r.verdict == solver::Verdict::Won && r.pieces.size() == r.solution.size();
  if (!out.won) return out;
  const size_t n = r.solution.size();
  float turns = 0, length = 0;
  for (size_t k = 0; k < n; ++k) {
    const solver::Peg& p = board.pegs[static_cast<size_t>(r.solution[k].peg)];
    // The piece arriving on peg k is the one leaving the peg before it; with n = 3, k = 0 takes
    // piece 2, which closes the loop.
    const solver::Piece& in = r.pieces[(k + n - 1) % n];
    const solver::Piece& piece = r.pieces[k];
    // The arc from where the rope arrives on the peg to where it leaves it.
    float a = ArcAngle(p.center, in.arrive, piece.leave, r.solution[k].clockwise);
    turns += a;
    length += a * p.radius + (piece.arrive - piece.leave).Length();
    out.chain.push_back(p.name);
    out.clockwise.push_back(r.solution[k].clockwise);
    out.pieces.push_back({piece.leave, piece.arrive});
  }
  out.wraps = turns / 6.2831853f;
  out.length = length;
  return out;
}

bool FirstPegBlockedIn(const LevelData& level) {
  const solver::Board board = SolverBoardOf(level);
  const int first = solver::FirstPeg(board);
  const int n = static_cast<int>(board.pegs.size());
  if (first < 0 || n < 2) return false;
  auto lists = [&](int a, int b) {
    for (int s : board.pegs[static_cast<size_t>(a)].siblings)
      if (s == b) return true;
    return false;
  };
  for (int c = 0; c < n; ++c) {
    // A sibling link counts whichever of the two pegs lists it.
    if (c == first || lists(c, first) || lists(first, c)) continue;
    for (bool wf : {true, false})
      for (bool wc : {true, false})
        if (solver::LineOpen(board, first, wf, c, wc)) return false;
  }
  return true;
}

size_t NearestPeg(const LevelData& level, Vec2 p) {
  size_t best = 0;
  float bestD = 1e30f;
  for (size_t i = 0; i < level.circles.size(); ++i) {
    const CircleData& c = level.circles[i];
    // Distance to the rim, so points inside and outside a peg both count. On a tie the lower index
    // stays, and a level without circles gives 0, which is no valid index.
    float d = std::fabs(std::hypot(p.x - c.x, p.y - c.y) - c.radius);
    if (d < bestD) bestD = d, best = i;
  }
  return best;
}

std::vector<solver::Step> HintOrder(const LevelData& level, std::string& error) {
  std::vector<solver::Step> steps;
  if (level.circles.empty()) {
    error = "the level has no pegs";
    return {};
  }
  // The peg a hint end touches, and its winding for a rope running along dir there.
  auto at = [&](Vec2 p, Vec2 dir) {
    size_t i = NearestPeg(level, p);
    const CircleData& c = level.circles[i];
    // A rope running along (1, 0) with the centre at (0, -1) from p gives a cross product of -1:
    // the centre is on the right, so the winding is clockwise.
    return solver::Step{static_cast<int>(i), Cross(dir, Vec2{c.x, c.y} - p) < 0};
  };
  const auto& hints = level.hints;
  for (size_t i = 0; i < hints.size(); ++i) {
    const auto& h = hints[i];
    if (h.size() < 2) {
      error = "hints[" + std::to_string(i) + "] is not a line";
      return {};
    }
    solver::Step leaves = at(h.front(), h[1] - h[0]);
    solver::Step arrives = at(h.back(), h.back() - h[h.size() - 2]);
    if (i == 0) {
      if (!level.circles[static_cast<size_t>(leaves.peg)].first) {
        error = "the first hint line does not leave the first peg";
        return {};
      }
      steps.push_back(leaves);
    } else if (leaves.peg != steps.back().peg || leaves.clockwise != steps.back().clockwise) {
      error = "hints[" + std::to_string(i) + "] does not leave the peg the line before it arrives on, in its winding";
      return {};
    }
    // Lines A to B, B to C and C to A give the steps A, B, C: the last arrival is compared with
    // the first step instead of being added twice.
    if (i + 1 < hints.size()) {
      steps.push_back(arrives);
    } else if (arrives.peg != steps.front().peg || arrives.clockwise != steps.front().clockwise) {
      error = "the last hint line does not close onto the peg the first one leaves, in its winding";
      return {};
    }
  }
  if (steps.empty()) error = "there are no hint lines";
  return steps;
}
