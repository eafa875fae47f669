/*
 * Turns an editor board into one verdict by putting questions to it in order and stopping at the
 * first objection: enough pegs and a first peg, the level parser, the layout checker, a test for a
 * walled-in first peg, and last the solver. The parser and the checker answer in plain text, so
 * their lines are searched for known phrases and bracketed indices to reword them and find the
 * piece meant. Once the parser accepts the board the verdict is marked playable, even when it is a
 * refusal.
 */
#include "app/EditorCheck.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "app/LevelCheck.h"
#include "levels/LevelFile.h"
#include "levels/SolverBoard.h"
#include "solver/Solver.h"

using engine::Vec2;

namespace {

/// The number after "<what>[" in a message, or -1.
int IndexAfter(const std::string& message, const std::string& what) {
  // For "circles", the text "circles[12]" gives 12: the bracket is part of the search and atoi
  // stops at the first non-digit.
  size_t at = message.find(what + "[");
  if (at == std::string::npos) return -1;
  return std::atoi(message.c_str() + at + what.size() + 1);
}

/// The second peg a message names ("... circles[0] ("A") ..."), or -1.
int SecondPeg(const std::string& message) {
  // Steps over the 8 characters of the first "circles[", so the second search cannot find the same
  // peg again.
  size_t first = message.find("circles[");
  if (first == std::string::npos) return -1;
  return IndexAfter(message.substr(first + 8), "circles");
}

EditorVerdict Refuse(const std::string& message, int peg = -1, int wall = -1) {
  EditorVerdict v;
  v.kind = EditorVerdict::Kind::Refused;
  v.message = message;
  v.peg = peg;
  v.wall = wall;
  return v;
}

/// A loader's or checker's line in the player's words, aimed at the piece it names.
EditorVerdict Explain(const std::string& line) {
  int peg = IndexAfter(line, "circles"), wall = IndexAfter(line, "walls");
  int other = SecondPeg(line);
  std::string who = peg >= 0 ? EditorPegName(peg) : "";
  std::string whom = other >= 0 ? EditorPegName(other) : "";
  auto has = [&](const char* s) { return line.find(s) != std::string::npos; };
  // The first phrase that matches decides the wording, so the order of these tests counts when a
  // line holds two of them.
  if (has("a wall runs through it")) return Refuse("a wall runs through " + who, peg);
  if (has("overlaps")) return Refuse(who + " overlaps " + whom + ": move it or pair them", peg);
  if (has("lies inside")) return Refuse(who + " and " + whom + " sit one inside the other", peg);
  if (has("same centre")) return Refuse(who + " sits on " + whom, peg);
  if (has("pixels across")) return Refuse(who + " is too small to see on a phone", peg);
  // A named peg wins over a named wall. Walls are shown counting from 1, so walls[0] becomes W1.
  if (has("reaches outside the view")) {
    if (peg >= 0) return Refuse(who + " is too close to the screen's edge", peg);
    return Refuse("W" + std::to_string(wall + 1) + " reaches off the screen", -1, wall);
  }
  if (has("has 2") && has("at most")) return Refuse("the board holds too many pieces");
  // Anything else as the loader says it, without the file name.
  size_t colon = line.find(": ");
  // "board: text" becomes "text"; a line without ": " is passed on whole. The wall is dropped when
  // a peg is named, so the verdict points at one piece.
  return Refuse(colon == std::string::npos ? line : line.substr(colon + 2), peg, peg < 0 ? wall : -1);
}

float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

// Solves a + t*r = c + u*s by cross products. For (0,0)-(2,0) and (1,-1)-(1,1), den is 4 and t and
// u are both 0.5, so they cross. The strict bounds mean that touching at an end is no crossing,
// and parallel segments return false before the division.
bool SegmentsCross(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
  Vec2 r{b.x - a.x, b.y - a.y}, s{d.x - c.x, d.y - c.y};
  float den = Cross(r, s);
  if (std::fabs(den) < 1e-9f) return false;
  Vec2 ac{c.x - a.x, c.y - a.y};
  float t = Cross(ac, s) / den, u = Cross(ac, r) / den;
  return t > 0 && t < 1 && u > 0 && u < 1;
}

// Measures from p to its projection on the segment, clamped to the ends; a segment of no length is
// measured from a. A line exactly r away, one that just grazes the disc, does not count as near.
bool SegmentNearPoint(Vec2 a, Vec2 b, Vec2 p, float r) {
  Vec2 ab{b.x - a.x, b.y - a.y};
  float l2 = ab.x * ab.x + ab.y * ab.y;
  float t = l2 > 0 ? ((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / l2 : 0;
  t = std::fmax(0.0f, std::fmin(1.0f, t));
  return std::hypot(a.x + t * ab.x - p.x, a.y + t * ab.y - p.y) < r;
}

/// The four common tangents of two discs (outer pair and, when apart, inner pair) as segments.
std::vector<std::pair<Vec2, Vec2>> Tangents(Vec2 c1, float r1, Vec2 c2, float r2) {
  std::vector<std::pair<Vec2, Vec2>> out;
  float dx = c2.x - c1.x, dy = c2.y - c1.y, d = std::hypot(dx, dy);
  // Discs with one centre have no direction between them, so they yield no tangents.
  if (d <= 0) return out;
  float ux = dx / d, uy = dy / d;
  for (int inner = 0; inner < 2; ++inner) {
    float k = inner ? -1.0f : 1.0f;
    // c is the cosine of the angle between the centre line and the normal n at the touch points; k
    // = -1 puts the second touch point on the far side of its disc. With both radii 1 and d = 4, c
    // is 0 for the outer pair and 0.5 for the inner. With d = 1.5 the inner c is 1.33, so that
    // pair does not exist.
    float c = (r1 - k * r2) / d;
    if (std::fabs(c) > 1) continue;
    float h = std::sqrt(std::fmax(0.0f, 1 - c * c));
    for (float side : {1.0f, -1.0f}) {
      Vec2 n{ux * c - side * h * uy, uy * c + side * h * ux};
      out.push_back({{c1.x + r1 * n.x, c1.y + r1 * n.y}, {c2.x + k * r2 * n.x, c2.y + k * r2 * n.y}});
    }
  }
  return out;
}

/// No rope line leaves the first peg: every tangent to every other peg runs into a wall or a solid peg.
bool FirstPegWalledIn(const LevelData& d, int first) {
  const CircleData& f = d.circles[first];
  for (size_t i = 0; i < d.circles.size(); ++i) {
    if (static_cast<int>(i) == first) continue;
    const CircleData& c = d.circles[i];
    for (auto [a, b] : Tangents({f.x, f.y}, f.radius, {c.x, c.y}, c.radius)) {
      bool blocked = false;
      for (const WallData& w : d.walls) {
        // Corners are taken as 0, 1, 3, 2 because the ring needs neighbours along the outline;
        // this expects edges 0-1 and 2-3 to be stored running the same way.
        const Vec2 ring[4] = {w.corners[0], w.corners[1], w.corners[3], w.corners[2]};
        for (int k = 0; k < 4 && !blocked; ++k) blocked = SegmentsCross(a, b, ring[k], ring[(k + 1) % 4]);
      }
      // The two pegs the line is tangent to are left out, since it touches them by construction.
      for (size_t j = 0; j < d.circles.size() && !blocked; ++j)
        if (j != i && static_cast<int>(j) != first && d.circles[j].solid)
          blocked = SegmentNearPoint(a, b, {d.circles[j].x, d.circles[j].y}, d.circles[j].radius);
      if (!blocked) return false;
    }
  }
  return true;
}

}  // namespace

EditorVerdict CheckEditorBoard(const EditorLevel& level, const std::atomic<bool>* cancel) {
  if (level.pegs.size() < 2) return Refuse(level.pegs.empty() ? "tap the board to place a peg" : "place a second peg");
  if (level.first < 0) return Refuse("mark the first peg: FIRST, then tap a peg");
  LevelData d;
  std::string error;
  // The board goes through its JSON text, so it meets the same parser rules as a level text.
  // "board" fills the place of the file name, which Explain cuts off again.
  if (!ParseLevelText(LevelToJson(level.ToLevelData()), "board", d, error)) return Explain(error);
  // From here on the board plays, whatever the checker thinks of it.
  auto playable = [](EditorVerdict v) {
    v.playable = true;
    return v;
  };
  std::vector<std::string> problems = CheckLevelLayout(d, "board");
  if (!problems.empty()) return playable(Explain(problems.front()));
  // level.first is used as an index into d.circles, which relies on the JSON round trip keeping
  // the pegs in order.
  if (FirstPegWalledIn(d, level.first))
    return playable(Refuse("the first peg is walled in: no rope line leaves it", level.first));
  solver::Board board = SolverBoardOf(d);
  solver::Limits limits;
  limits.nodeBudget = kEditorSolverBudget;
  limits.analysisBudget = kEditorSolverBudget;
  limits.cancel = cancel;
  solver::Result r = solver::Solve(board, limits);
  EditorVerdict v;
  v.playable = true;
  // A stopped search proves nothing either way, so it becomes a refusal and not NoSolution.
  if (r.verdict == solver::Verdict::Stopped) return playable(Refuse("too big to check: the solver stopped at its limit"));
  if (r.verdict == solver::Verdict::None) {
    v.kind = EditorVerdict::Kind::NoSolution;
    return v;
  }
  v.kind = EditorVerdict::Kind::Solvable;
  v.par = r.par;
  v.difficulty = r.difficulty;
  for (const solver::Piece& p : r.pieces) v.solution.push_back({p.leave, p.arrive});
  return v;
}
