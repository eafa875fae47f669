#include "app/LevelCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <tuple>

#include "app/LevelSession.h"
#include "app/SolutionPath.h"
#include "board/Circle.h"
#include "board/LiveBoardSearch.h"
#include "board/Pointer.h"
#include "board/Rope.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "flow/CameraScaler.h"
#include "levels/LevelFile.h"
#include "levels/LevelSolution.h"
#include "levels/SolverBoard.h"
#include "solver/Solver.h"
#include "services/AchievementType.h"

namespace {

using engine::Vec2;

// Height over width, about 2.17 and 1.33, as FittedView expects it.
constexpr float kPhone = 19.5f / 9.f;
constexpr float kTablet = 4.f / 3.f;
// The smallest peg must stay this many pixels across at 1080 x 1920.
constexpr float kMinPegPixels = 40;

// Positive when b points to the left of a, negative when to the right: (1,0) with (0,1) gives 1.
float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }

// Takes doubles only, so formats must use floating conversions such as %.0f; spare arguments are
// ignored and text past 255 characters is cut.
std::string Format(const char* fmt, double a = 0, double b = 0, double c = 0) {
  char buf[256];
  std::snprintf(buf, sizeof buf, fmt, a, b, c);
  return buf;
}

std::string PegName(const LevelData& level, size_t i) {
  return "circles[" + std::to_string(i) + "] (\"" + level.circles[i].name + "\")";
}

float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
  Vec2 ab = b - a;
  float len2 = Dot(ab, ab);
  // Clamping keeps the nearest point on the segment rather than on its endless line; a segment of
  // no length is treated as the point a.
  float t = len2 > 0 ? std::clamp(Dot(p - a, ab) / len2, 0.f, 1.f) : 0.f;
  return (a + ab * t - p).Length();
}

/// Distance from p to the wall's rectangle, 0 inside it.
float WallDistance(Vec2 p, const WallData& w) {
  // Corners are upper left, upper right, lower left, lower right: walk them round.
  const Vec2 ring[4] = {w.corners[0], w.corners[1], w.corners[3], w.corners[2]};
  // In a convex ring an inside point lies on the same side of each edge. The first nonzero cross
  // product sets that side, so corners wound either way work, and a zero, with p on an edge's
  // line, rules nothing out.
  bool inside = true;
  float sign = 0, best = 1e30f;
  for (int i = 0; i < 4; ++i) {
    Vec2 a = ring[i], b = ring[(i + 1) % 4];
    float s = Cross(b - a, p - a);
    if (sign == 0) sign = s;
    if (s * sign < 0) inside = false;
    best = std::min(best, SegmentDistance(p, a, b));
  }
  return inside ? 0 : best;
}

void CheckView(const LevelData& level, const std::string& name, std::vector<std::string>& problems) {
  const struct { const char* screen; float aspect; } screens[] = {{"a 19.5:9 phone", kPhone}, {"a 4:3 tablet", kTablet}};
  for (const auto& sc : screens) {
    float hw, hh;
    FittedView(level, sc.aspect, hw, hh);
    for (size_t i = 0; i < level.circles.size(); ++i) {
      const CircleData& c = level.circles[i];
      // A margin of half a peg (its radius) beyond its rim.
      float reach = c.radius * 2.f;
      // With the camera at 0, a peg at x = 2 of radius 0.3 needs a half-width of at least 2.6: 0.3
      // to its rim and 0.3 of margin. Walls below get no margin.
      if (std::fabs(c.x - level.cameraX) + reach > hw || std::fabs(c.y - level.cameraY) + reach > hh)
        problems.push_back(name + ": " + PegName(level, i) + ": reaches outside the view on " + sc.screen +
                           Format(" (view +-%.2f x +-%.2f, margin half a peg)", hw, hh));
    }
    for (size_t i = 0; i < level.walls.size(); ++i)
      for (Vec2 p : level.walls[i].corners)
        if (std::fabs(p.x - level.cameraX) > hw || std::fabs(p.y - level.cameraY) > hh) {
          problems.push_back(name + ": walls[" + std::to_string(i) + "] (\"" + level.walls[i].name +
                             "\"): reaches outside the view on " + sc.screen);
          // One line per wall and screen is enough, however many corners lie outside.
          break;
        }
  }
  float hw, hh;
  FittedView(level, 1920.f / 1080.f, hw, hh);
  for (size_t i = 0; i < level.circles.size(); ++i) {
    // The diameter as a share of the visible height, times 1920 pixels. Radius 0.1 with a
    // half-height of 5 gives 0.2 * 1920 / 10 = 38.4, which is under the limit.
    float px = level.circles[i].radius * 2 * 1920.f / (2 * hh);
    if (px < kMinPegPixels)
      problems.push_back(name + ": " + PegName(level, i) + Format(": is %.0f pixels across at 1080 x 1920, under %.0f", px, kMinPegPixels));
  }
}

void CheckShapes(const LevelData& level, const std::string& name, std::vector<std::string>& problems) {
  for (size_t i = 0; i < level.circles.size(); ++i) {
    const CircleData& c = level.circles[i];
    for (size_t j = 0; j < level.walls.size(); ++j)
      if (WallDistance({c.x, c.y}, level.walls[j]) < c.radius)
        problems.push_back(name + ": " + PegName(level, i) + ": a wall runs through it, walls[" + std::to_string(j) +
                           "] (\"" + level.walls[j].name + "\")");
    // The loader refuses these already; a level made in code may still hold them.
    for (size_t j = i + 1; j < level.circles.size(); ++j) {
      const CircleData& d = level.circles[j];
      // Being listed on either side is enough to make the pair siblings.
      bool siblings = std::find(c.siblings.begin(), c.siblings.end(), d.name) != c.siblings.end() ||
                      std::find(d.siblings.begin(), d.siblings.end(), c.name) != d.siblings.end();
      if (!siblings && std::hypot(c.x - d.x, c.y - d.y) < c.radius + d.radius)
        problems.push_back(name + ": " + PegName(level, j) + ": overlaps " + PegName(level, i) + " and they are not siblings");
    }
  }
}

/// The loader refuses these already; a level made in code may still hold them.
void CheckTutorials(const LevelData& level, const std::string& name, std::vector<std::string>& problems) {
  auto has = [&](const std::string& peg) {
    for (const CircleData& c : level.circles)
      if (c.name == peg) return true;
    return false;
  };
  for (size_t i = 0; i < level.tutorials.size(); ++i) {
    const TutorialData& t = level.tutorials[i];
    // The three hands that teach wrapping point at a circle; the last of them also at the one before.
    bool hand = t.component == "TutorialHand" || t.component == "MovingTutorialHand" || t.component == "NextMovingTutorialHand";
    // A row per reference with whether this component needs it; a NextMovingTutorialHand needs
    // both, so it can yield two problems.
    const struct { const char* field; const std::string& peg; bool needed; } named[] = {
        {"circle", t.circle, hand}, {"previous", t.previous, t.component == "NextMovingTutorialHand"}};
    for (const auto& n : named)
      if (n.needed && !has(n.peg))
        problems.push_back(name + ": tutorials[" + std::to_string(i) + "]." + n.field + ": no circle is named \"" + n.peg +
                           "\"");
  }
}

void CheckSearch(const LevelData& level, const std::string& name, const LevelCheckOptions& options, LevelReport& report) {
  LevelSolution s = SolveLevel(level, options.searchNodeBudget);
  report.pegs = s.chain.size();
  report.nodes = s.nodes;
  report.wraps = s.wraps;
  report.length = s.length;
  report.pieces = s.pieces;
  report.chain = s.chain;
  report.clockwise = s.clockwise;
  if (s.won) return;
  if (s.gaveUp)
    report.problems.push_back(name + ": the solution search (key S) gave up after " + std::to_string(options.searchNodeBudget) +
                              " nodes, about one second of search");
  else
    report.problems.push_back(name + ": the solution search (key S) finds no solution");
}

/// A hint line may lie this far (world units, a fifth of a small peg) from the
/// rope piece it draws: files keep two decimals, and some lines are laid by hand.
constexpr float kHintSlack = 0.1f;

std::string OrderText(const solver::Board& board, const std::vector<solver::Step>& order) {
  std::string text;
  for (const solver::Step& s : order)
    text += (text.empty() ? "" : " ") + board.pegs[static_cast<size_t>(s.peg)].name + (s.clockwise ? "" : " (counter-clockwise)");
  return text;
}

/// The hint lines must draw a winning order, each line on the rope piece it
/// stands for. Also works out the pieces they should be (levelcheck --hints).
void CheckHints(const LevelData& level, const std::string& name, LevelReport& report) {
  std::vector<std::string>& problems = report.problems;
  const solver::Board board = SolverBoardOf(level);
  const solver::Result solved = solver::Solve(board);
  if (solved.verdict == solver::Verdict::Won) {
    const std::vector<solver::Step>& best = solved.analysed ? solved.parSolution : solved.solution;
    for (const solver::Piece& p : solver::PiecesOf(board, best)) report.hintPieces.push_back({p.leave, p.arrive});
  }
  if (level.hints.empty()) {
    problems.push_back(name + ": hints: has no hint lines, so nothing shows the level can be won");
    return;
  }
  std::string why;
  std::vector<solver::Step> order = HintOrder(level, why);
  if (order.empty()) {
    problems.push_back(name + ": hints: " + why);
    return;
  }
  if (!solver::Wins(board, order)) {
    problems.push_back(name + ": hints: the wrap order they draw does not win (" + OrderText(board, order) + ")");
    return;
  }
  std::vector<solver::Piece> pieces = solver::PiecesOf(board, order);
  for (size_t i = 0; i < level.hints.size() && i < pieces.size(); ++i) {
    const auto& h = level.hints[i];
    float off = std::max((h.front() - pieces[i].leave).Length(), (h.back() - pieces[i].arrive).Length());
    if (off > kHintSlack)
      problems.push_back(name + ": hints[" + std::to_string(i) + "]" +
                         Format(": lies %.2f off the rope piece it draws, from ", off) +
                         board.pegs[static_cast<size_t>(order[i].peg)].name + " to " +
                         board.pegs[static_cast<size_t>(order[(i + 1) % order.size()].peg)].name + " (levelcheck --hints)");
  }
}

// ------------------------------------------------------------ what a level teaches

/// Winning orders of a board as the solver counts them; -1 when it could not
/// count them all (too many, or the budget ran out), so no proof rests on it.
long long WinningOrders(const solver::Board& board) {
  solver::Result r = solver::Solve(board);
  if (r.verdict == solver::Verdict::None) return 0;
  if (r.verdict != solver::Verdict::Won || !r.analysed || r.solutionsCapped) return -1;
  return r.solutions;
}

/// True when the change opens a winning order the level does not have: the
/// idea it removed was needed. Unknown (too many orders to count) is false,
/// with why in `why`.
bool OpensAnOrder(long long with, const solver::Board& without, std::string& why) {
  long long after = WinningOrders(without);
  if (with == 0 && after != 0) return true;
  if (with < 0 || after < 0) {
    why = "too many winning orders to count them";
    return false;
  }
  if (after > with) return true;
  why = "no winning order needs it";
  return false;
}

/// Centres strictly inside the convex hull of all the pegs' centres.
std::vector<bool> InnerPegs(const solver::Board& b) {
  size_t n = b.pegs.size();
  std::vector<size_t> idx(n);
  for (size_t i = 0; i < n; ++i) idx[i] = i;
  auto at = [&](size_t i) { return b.pegs[i].center; };
  std::sort(idx.begin(), idx.end(), [&](size_t l, size_t r) {
    return at(l).x < at(r).x || (at(l).x == at(r).x && at(l).y < at(r).y);
  });
  std::vector<size_t> hull;
  for (int pass = 0; pass < 2; ++pass) {
    size_t base = hull.size();
    for (size_t k = 0; k < n; ++k) {
      size_t i = pass == 0 ? idx[k] : idx[n - 1 - k];
      while (hull.size() >= base + 2 &&
             Cross(at(hull[hull.size() - 1]) - at(hull[hull.size() - 2]), at(i) - at(hull[hull.size() - 2])) <= 1e-6f)
        hull.pop_back();
      hull.push_back(i);
    }
    hull.pop_back();
  }
  std::vector<bool> inner(n, n >= 3);
  for (size_t i = 0; i < n && n >= 3; ++i) {
    // On the hull's outline (a corner or along a side) is not inside.
    for (size_t k = 0; k < hull.size(); ++k) {
      Vec2 a = at(hull[k]), c = at(hull[(k + 1) % hull.size()]);
      if (std::fabs(Cross(c - a, at(i) - a)) <= 1e-4f * std::max(1.f, (c - a).Length()) &&
          Dot(at(i) - a, c - a) >= -1e-6f && Dot(at(i) - c, a - c) >= -1e-6f)
        inner[i] = false;
    }
  }
  return inner;
}

/// Proves each idea the level says it teaches is needed to win it.
void CheckTeaches(const LevelData& level, const std::string& name, std::vector<std::string>& problems) {
  if (level.teaches.empty()) return;
  const solver::Board board = SolverBoardOf(level);
  const size_t n = board.pegs.size();
  solver::Result solved = solver::Solve(board);
  if (solved.verdict != solver::Verdict::Won) return;  // the search check says so already
  const long long orders = WinningOrders(board);
  auto fail = [&](const std::string& idea, const std::string& why) {
    problems.push_back(name + ": teaches \"" + idea + "\", but " + why);
  };
  auto closedWhere = [&](auto closes) {
    solver::Board b = board;
    b.closedCrossings.assign(n * n, 0);
    for (size_t a = 0; a < n; ++a)
      for (size_t c = 0; c < n; ++c) b.closedCrossings[a * n + c] = closes(a, c);
    return solver::Solve(b).verdict;
  };
  for (const std::string& idea : level.teaches) {
    std::string why;
    if (idea == "wrap") continue;  // any winnable level wraps
    if (idea == "reverse") {
      if (!solved.needsReverse) fail(idea, "it can be won without reversing the first peg");
    } else if (idea == "wall") {
      solver::Board b = board;
      b.walls.clear();
      if (level.walls.empty())
        fail(idea, "it has no walls");
      else if (!OpensAnOrder(orders, b, why))
        fail(idea, "taking its walls away opens no winning order (" + why + ")");
    } else if (idea == "solid") {
      solver::Board b = board;
      bool any = false;
      for (solver::Peg& p : b.pegs) any = any || p.solid, p.solid = false;
      if (!any)
        fail(idea, "it has no solid peg");
      else if (!OpensAnOrder(orders, b, why))
        fail(idea, "the pegs as plain pegs open no winning order (" + why + ")");
    } else if (idea == "siblings") {
      solver::Board b = board;
      bool any = false;
      for (solver::Peg& p : b.pegs) any = any || !p.siblings.empty(), p.siblings.clear();
      if (!any)
        fail(idea, "it has no siblings");
      else if (!OpensAnOrder(orders, b, why))
        fail(idea, "the pegs without their siblings open no winning order (" + why + ")");
    } else if (idea == "detour") {
      // With every crossing line closed, the rope keeps the first peg's winding all round.
      if (closedWhere([](size_t, size_t) { return 1; }) != solver::Verdict::None)
        fail(idea, "it can be won without winding a peg against the first");
    } else if (idea == "crossing") {
      std::vector<bool> inner = InnerPegs(board);
      if (closedWhere([&](size_t a, size_t c) { return inner[a] && inner[c] ? 1 : 0; }) != solver::Verdict::None)
        fail(idea, "it can be won without the rope crossing over between two inner pegs");
    } else if (idea == "dips") {
      // An inward dip is a peg wound against the first. With the inner tangents
      // closed except those to and from one peg p, the winding can switch only
      // at p, so a winning order there winds at most p against the first; no
      // win on any such board means every winning order dips twice or more.
      const int first = solver::FirstPeg(board);
      for (size_t p = 0; p < n; ++p) {
        if (static_cast<int>(p) == first) continue;
        if (closedWhere([&](size_t a, size_t c) { return a == p || c == p ? 0 : 1; }) != solver::Verdict::None) {
          fail(idea, "it can be won winding only " + board.pegs[p].name + " against the first peg");
          break;
        }
      }
    } else if (idea == "small") {
      float largest = 0, smallest = 1e30f;
      for (const solver::Peg& p : board.pegs) largest = std::max(largest, p.radius), smallest = std::min(smallest, p.radius);
      if (!(smallest <= 0.6f * largest)) fail(idea, "no peg is under 60 % of the largest one's size");
    }
  }
}

/// Every wall not marked a decoy must be needed: without it some winning order opens.
void CheckWallsNeeded(const LevelData& level, const std::string& name, std::vector<std::string>& problems) {
  for (size_t i : NeedlessWalls(level))
    if (!level.walls[i].decoy)
      problems.push_back(name + ": walls[" + std::to_string(i) + "] (\"" + level.walls[i].name +
                         "\"): no winning order needs it; mark it \"decoy\": true if it is there to mislead");
}

/// A gap the rope of a winning order runs through must be wide enough for a
/// finger: 40 pixels at 1080 x 1920.
void CheckGaps(const LevelData& level, const std::string& name, std::vector<std::string>& problems) {
  solver::Board board = SolverBoardOf(level);
  solver::Result r = solver::Solve(board);
  if (r.verdict != solver::Verdict::Won) return;
  float hw, hh;
  FittedView(level, 1920.f / 1080.f, hw, hh);
  const float minGap = kMinPegPixels * (2 * hh) / 1920.f;
  std::vector<solver::Piece> pieces = r.pieces;
  if (!r.parSolution.empty()) {
    std::vector<solver::Piece> par = solver::PiecesOf(board, r.parSolution);
    pieces.insert(pieces.end(), par.begin(), par.end());
  }
  auto threaded = [&](Vec2 a, Vec2 b) {
    for (const solver::Piece& p : pieces) {
      Vec2 d1 = b - a, d2 = p.arrive - p.leave;
      float den = Cross(d1, d2);
      if (std::fabs(den) < 1e-9f) continue;
      float t = Cross(p.leave - a, d2) / den, u = Cross(p.leave - a, d1) / den;
      if (t > 0 && t < 1 && u > 0 && u < 1) return true;
    }
    return false;
  };
  const auto& cs = level.circles;
  for (size_t i = 0; i < cs.size(); ++i) {
    Vec2 ci{cs[i].x, cs[i].y};
    for (size_t j = i + 1; j < cs.size(); ++j) {
      Vec2 cj{cs[j].x, cs[j].y};
      Vec2 d = cj - ci;
      float len = d.Length(), gap = len - cs[i].radius - cs[j].radius;
      if (len <= 0 || gap <= 0 || gap >= minGap) continue;
      Vec2 u = d * (1 / len);
      if (threaded(ci + u * cs[i].radius, cj - u * cs[j].radius))
        problems.push_back(name + ": " + PegName(level, i) + " and " + PegName(level, j) +
                           Format(": the rope runs through a gap of %.0f pixels at 1080 x 1920, under %.0f", gap * 1920.f / (2 * hh),
                                  kMinPegPixels));
    }
    for (size_t w = 0; w < level.walls.size(); ++w) {
      float gap = WallDistance(ci, level.walls[w]) - cs[i].radius;
      if (gap <= 0 || gap >= minGap) continue;
      // The nearest point of the wall, found along the wall's sides.
      const Vec2 ring[4] = {level.walls[w].corners[0], level.walls[w].corners[1], level.walls[w].corners[3], level.walls[w].corners[2]};
      Vec2 nearest = ring[0];
      float best = 1e30f;
      for (int k = 0; k < 4; ++k) {
        Vec2 a = ring[k], b = ring[(k + 1) % 4], ab = b - a;
        float l2 = Dot(ab, ab), t = l2 > 0 ? std::clamp(Dot(ci - a, ab) / l2, 0.f, 1.f) : 0.f;
        Vec2 q = a + ab * t;
        if ((q - ci).Length() < best) best = (q - ci).Length(), nearest = q;
      }
      Vec2 u = (nearest - ci) * (1 / best);
      if (threaded(ci + u * cs[i].radius, nearest))
        problems.push_back(name + ": " + PegName(level, i) + " and walls[" + std::to_string(w) + "] (\"" + level.walls[w].name +
                           "\")" + Format(": the rope runs through a gap of %.0f pixels at 1080 x 1920, under %.0f",
                                          gap * 1920.f / (2 * hh), kMinPegPixels));
    }
  }
}

/// A par written into the file must be the solver's.
void CheckPar(const LevelData& level, const std::string& name, std::vector<std::string>& problems) {
  if (level.par < 0) return;
  solver::Result r = solver::Solve(SolverBoardOf(level));
  if (r.verdict != solver::Verdict::Won) return;
  if (!r.analysed)
    problems.push_back(name + ": par: the solver could not weigh every winning order, so par cannot be checked");
  else if (std::fabs(r.par - level.par) > 0.002f)
    problems.push_back(name + Format(": par: the file says %.3f, the solver finds %.3f (levelcheck --write-par)", level.par, r.par));
}

}  // namespace

std::vector<size_t> NeedlessWalls(const LevelData& level) {
  std::vector<size_t> needless;
  if (level.walls.empty()) return needless;
  const solver::Board board = SolverBoardOf(level);
  const long long orders = WinningOrders(board);
  if (orders == 0) return needless;
  for (size_t i = 0; i < level.walls.size(); ++i) {
    solver::Board b = board;
    b.walls.erase(b.walls.begin() + static_cast<long>(i));
    std::string why;
    if (!OpensAnOrder(orders, b, why) && why != "too many winning orders to count them") needless.push_back(i);
  }
  return needless;
}

float LayoutDistance(const LevelData& a, const LevelData& b, std::string* how) {
  const size_t n = a.circles.size();
  if (n == 0 || n != b.circles.size()) return std::numeric_limits<float>::infinity();
  // Centres about their mean, in shares of their root-mean-square spread.
  auto normal = [n](const LevelData& l) {
    Vec2 mean{0, 0};
    for (const CircleData& c : l.circles) mean = mean + Vec2{c.x, c.y};
    mean = mean * (1.f / static_cast<float>(n));
    float spread = 0;
    for (const CircleData& c : l.circles) spread += Dot(Vec2{c.x, c.y} - mean, Vec2{c.x, c.y} - mean);
    spread = std::sqrt(spread / static_cast<float>(n));
    std::vector<Vec2> out;
    for (const CircleData& c : l.circles) out.push_back(spread > 0 ? (Vec2{c.x, c.y} - mean) * (1 / spread) : Vec2{0, 0});
    return out;
  };
  const std::vector<Vec2> pa = normal(a), pb = normal(b);
  const struct { float x, y; const char* name; } mirrors[] = {
      {1, 1, "shifted and scaled"}, {-1, 1, "mirrored left to right"}, {1, -1, "mirrored top to bottom"}, {-1, -1, "turned upside down"}};
  float best = std::numeric_limits<float>::infinity();
  for (const auto& m : mirrors) {
    // Nearest pairs first, each centre matched once; the worst match is the distance.
    std::vector<std::tuple<float, size_t, size_t>> pairs;
    for (size_t i = 0; i < n; ++i)
      for (size_t j = 0; j < n; ++j) pairs.emplace_back((pa[i] - Vec2{pb[j].x * m.x, pb[j].y * m.y}).Length(), i, j);
    std::sort(pairs.begin(), pairs.end());
    std::vector<char> usedA(n, 0), usedB(n, 0);
    float worst = 0;
    for (const auto& [d, i, j] : pairs) {
      if (usedA[i] || usedB[j]) continue;
      usedA[i] = usedB[j] = 1;
      worst = std::max(worst, d);
    }
    if (worst < best) {
      best = worst;
      if (how) *how = m.name;
    }
  }
  return best;
}

std::vector<std::string> NearDuplicateLayouts(const std::vector<NamedLevel>& levels) {
  std::vector<std::string> problems;
  for (size_t j = 0; j < levels.size(); ++j)
    for (size_t i = 0; i < j; ++i) {
      std::string how;
      float d = LayoutDistance(levels[i].level, levels[j].level, &how);
      if (d <= kSameLayoutTolerance)
        problems.push_back(BaseName(levels[j].file) + ": the same peg layout as " + BaseName(levels[i].file) + " (" + how +
                           Format(", every peg within %.2f of the layout's spread, at most %.2f)", d, kSameLayoutTolerance));
    }
  return problems;
}

std::string BaseName(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

namespace {

Vec2 At(const Geometry::Point& p) { return {p.X, p.Y}; }

/// Runs key S (the solver) or the live-board search on a fresh board of the level.
SearchResult SearchFreshBoard(const LevelData& level, long long nodeBudget, bool liveBoard) {
  SearchResult result;
  LevelReport& report = result.figures;
  LevelSession s(level);
  s.RunFrames(5);
  if (Pointer* board = s.GetPointer()) {
    if (liveBoard) {
      LiveBoardSearch search(*board, nodeBudget);
      search.Run();
      report.nodes = search.Nodes();
      result.gaveUp = search.GaveUp();
    } else {
      board->KeyS().nodeBudget = nodeBudget;
      board->KeyS().playFirstFound = true;  // the solver's own answer, as the golden first solutions hold it
      s.TapKey("S");
      Pointer::SearchStatus keyS = board->Search();
      report.nodes = keyS.nodes;
      result.gaveUp = keyS.gaveUp;
    }
  }
  Pointer* p = s.GetPointer();
  result.won = p && p->GameWon;
  if (!result.won) return result;
  // Walk the closed chain: each straight piece, and the arc round each peg from
  // where the rope arrives to where it leaves.
  Geometry::Circle* first = p->FirstCircle();
  Geometry::Circle* c = first;
  float turns = 0, length = 0;
  for (size_t guard = 0; c && guard <= level.circles.size(); ++guard) {
    Geometry::Circle* prev = c->PreviousCircle;
    if (prev) {
      Vec2 arrive = At(prev->Rope->P2()), leave = At(c->Rope->P1());
      float a = ArcAngle(At(c->Center()), arrive, leave, c->IsClockwise);
      turns += a;
      length += a * c->Radius();
    }
    length += (At(c->Rope->P2()) - At(c->Rope->P1())).Length();
    report.pieces.push_back({At(c->Rope->P1()), At(c->Rope->P2())});
    report.chain.push_back(c->Owner()->Name());
    report.clockwise.push_back(c->IsClockwise);
    ++report.pegs;
    c = c->NextCircle;
    if (c == first) break;
  }
  report.wraps = turns / 6.2831853f;
  report.length = length;
  return result;
}

}  // namespace

SearchResult SearchLevel(const LevelData& level, long long nodeBudget) { return SearchFreshBoard(level, nodeBudget, false); }

SearchResult SearchLevelOnLiveBoard(const LevelData& level, long long nodeBudget) {
  return SearchFreshBoard(level, nodeBudget, true);
}

void FittedView(const LevelData& level, float heightOverWidth, float& halfWidth, float& halfHeight) {
  // On a screen taller than the reference the half-height grows in proportion, which holds the
  // half-width at cameraHalfHeight / kReferenceAspect. On a squatter one the height stays and the
  // width grows.
  halfHeight = level.cameraHalfHeight * std::max(heightOverWidth / CameraScaler::kReferenceAspect, 1.f);
  halfWidth = halfHeight / heightOverWidth;
}

std::vector<engine::Vec2> HintDragPoints(const LevelData& level) {
  // Each hint runs from the peg it leaves to the peg it arrives at; the peg's
  // centre on the right of the rope means the rope turns clockwise round it.
  std::vector<SolvedPeg> chain;
  auto peg = [&](Vec2 at, Vec2 dir) {
    const CircleData& c = level.circles[NearestPeg(level, at)];
    SolvedPeg p;
    p.center = {c.x, c.y};
    p.radius = c.radius;
    // Heading (1,0) with the centre at (0,-1) from the touch point gives -1: centre on the right,
    // so clockwise.
    p.clockwise = Cross(dir, p.center - at) < 0;
    return p;
  };
  for (size_t i = 0; i < level.hints.size(); ++i) {
    const auto& h = level.hints[i];
    // A direction needs two points, so shorter hints are skipped.
    if (h.size() < 2) continue;
    // A hint may bend, so the leaving direction comes from its first segment and the arriving one
    // from its last.
    Vec2 a = h.front(), b = h.back(), dir = h[1] - h[0], endDir = b - h[h.size() - 2];
    if (chain.empty()) {
      SolvedPeg p = peg(a, dir);
      p.arrive = p.leave = a;
      chain.push_back(p);
    } else {
      // The peg this hint leaves was added when the previous hint arrived at it; only its leaving
      // point was still open.
      chain.back().leave = a;
    }
    // The last hint returns to the first peg, which is already in the chain, so three hints give
    // three pegs.
    if (i + 1 < level.hints.size()) {
      SolvedPeg p = peg(b, endDir);
      p.arrive = b;
      chain.push_back(p);
    }
  }
  // A leave still at zero is taken as never filled in, as when the last hint was skipped; the rope
  // then leaves where it arrived.
  if (!chain.empty() && chain.size() > 1 && chain.back().leave == Vec2{}) chain.back().leave = chain.back().arrive;
  return HandSolutionPath(chain);
}

std::vector<std::string> CheckLevelLayout(const LevelData& level, const std::string& fileName) {
  std::vector<std::string> problems;
  const std::string name = BaseName(fileName);
  CheckView(level, name, problems);
  CheckShapes(level, name, problems);
  return problems;
}

LevelReport CheckLevel(const LevelData& level, const std::string& fileName, const LevelCheckOptions& options) {
  LevelReport r;
  r.file = fileName;
  const std::string name = BaseName(fileName);
  CheckView(level, name, r.problems);
  CheckShapes(level, name, r.problems);
  CheckTutorials(level, name, r.problems);
  if (FirstPegBlockedIn(level)) r.problems.push_back(name + ": the first peg is blocked in: no free rope line leaves it");
  CheckSearch(level, name, options, r);
  CheckHints(level, name, r);
  CheckTeaches(level, name, r.problems);
  CheckWallsNeeded(level, name, r.problems);
  CheckGaps(level, name, r.problems);
  CheckPar(level, name, r.problems);
  for (size_t i = 0; i < level.achievements.size(); ++i) {
    AchievementType a;
    if (!AchievementFromName(level.achievements[i], a) || a == AchievementType::nill)
      r.problems.push_back(name + ": achievements[" + std::to_string(i) + "]: \"" + level.achievements[i] +
                           "\" is none of the game's achievements");
  }
  engine::Log::Clear();
  return r;
}

LevelReport CheckLevelFile(const std::string& path, const LevelCheckOptions& options) {
  LevelData level;
  std::string error;
  if (!LoadLevelFile(path, level, error)) {
    LevelReport r;
    r.file = path;
    r.problems.push_back(error);
    return r;
  }
  return CheckLevel(level, path, options);
}
