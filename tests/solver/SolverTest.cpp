// The solver on small boards made in code: verdicts, the reversal, par, the
// winning orders and a difficulty that does not depend on the pegs' order.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "solver/Solver.h"

namespace {

using solver::Board;
using solver::Peg;
using solver::Result;
using solver::Verdict;

// Leaves siblings empty and solid unset; tests that need them set them afterwards. Siblings and
// solutions refer to a peg by its index in Board::pegs, so the order in which a test lists its
// pegs matters.
Peg P(const std::string& name, float x, float y, float r = 0.6f, bool first = false) {
  Peg p;
  p.name = name;
  p.center = {x, y};
  p.radius = r;
  p.first = first;
  return p;
}

// The corners go top left, top right, bottom left, bottom right: row by row, not round the rim. y
// grows upwards, so bottom must be the smaller value.
solver::Wall Box(float left, float bottom, float right, float top) {
  return {{engine::Vec2{left, top}, engine::Vec2{right, top}, engine::Vec2{left, bottom}, engine::Vec2{right, bottom}}};
}

/// A triangle: F on top, B lower right, C lower left.
Board Triangle() {
  Board b;
  // The indices are F 0, B 1 and C 2; tests that reuse this board set siblings and check solutions
  // by these numbers.
  b.pegs = {P("F", 0, 3, 0.6f, true), P("B", 2.5f, -1.5f), P("C", -2.5f, -1.5f)};
  return b;
}

TEST(Solver, ATriangleIsWonClockwiseRoundItsRim) {
  Result r = solver::Solve(Triangle());
  ASSERT_EQ(r.verdict, Verdict::Won);
  EXPECT_FALSE(r.needsReverse);
  ASSERT_EQ(r.solution.size(), 3u);
  EXPECT_EQ(r.solution[0].peg, 0);
  EXPECT_EQ(r.solution[1].peg, 1);  // clockwise from the top: right first
  EXPECT_EQ(r.solution[2].peg, 2);
  for (const auto& s : r.solution) EXPECT_TRUE(s.clockwise);
  ASSERT_EQ(r.pieces.size(), 3u);
  EXPECT_TRUE(r.analysed);
  EXPECT_GE(r.solutions, 2);  // at least the rim either way round
  // The rim's straight pieces: the triangle's sides moved out by the radius are as long as the sides.
  float sides = 2 * std::hypot(2.5f, 4.5f) + 5.f;
  // A line touching two equal circles on the same side is as long as the distance between their
  // centres. Here F to B and C to F are about 5.148 each and B to C is 5, so par is about 15.30;
  // the arcs round the pegs are not counted.
  EXPECT_NEAR(r.par, sides, 0.05f);
}

TEST(Solver, SiblingsThatForbidTheClockwiseRimNeedTheFirstPegReversed) {
  // B is never wrapped straight from F, C never straight from B: clockwise
  // (F, B, C) is out, counter-clockwise (F, C, B) is open.
  Board b = Triangle();
  b.pegs[1].siblings = {0};
  // The lists work in one direction: C refuses to be reached from B, but B may still be reached
  // from C, which is what leaves F, C, B open.
  b.pegs[2].siblings = {1};
  Result r = solver::Solve(b);
  ASSERT_EQ(r.verdict, Verdict::Won);
  EXPECT_TRUE(r.needsReverse);
  EXPECT_FALSE(r.solution.front().clockwise);
  EXPECT_EQ(r.solution[1].peg, 2);
  EXPECT_EQ(r.solution[2].peg, 1);
}

TEST(Solver, AWallBetweenTheOnlyTwoPegsIsProvenUnsolvable) {
  Board b;
  b.pegs = {P("F", 0, 3, 0.6f, true), P("B", 0, -3)};
  // The wall covers x from -4 to 4, while every line touching both pegs stays within 0.6 of x = 0,
  // so none gets past. The search must run out of options and answer None, not Stopped.
  b.walls = {Box(-4, -0.2f, 4, 0.2f)};
  Result r = solver::Solve(b);
  EXPECT_EQ(r.verdict, Verdict::None);
  EXPECT_TRUE(r.solution.empty());
  EXPECT_FALSE(r.needsReverse);
}

TEST(Solver, APegWalledInIsProvenUnsolvableEvenAmongFreePegs) {
  // F, B and C could be joined without D, but a win needs every peg, so one unreachable peg makes
  // the whole board unsolvable.
  Board b;
  b.pegs = {P("F", 0, 3, 0.6f, true), P("B", 3, 0), P("C", -3, 0), P("D", 0, -3)};
  // A closed box round D.
  b.walls = {Box(-1.5f, -4.5f, 1.5f, -4.2f), Box(-1.5f, -1.8f, 1.5f, -1.5f), Box(-1.5f, -4.5f, -1.2f, -1.5f),
             Box(1.2f, -4.5f, 1.5f, -1.5f)};
  EXPECT_EQ(solver::Solve(b).verdict, Verdict::None);
}

TEST(Solver, ASolidPegInTheWayIsGoneRoundNotThrough) {
  Board b;
  b.pegs = {P("F", 0, 3, 0.6f, true), P("S", 0, 0, 0.4f), P("B", 0, -3)};
  // S sits midway between F and B. Lines that cross from one side to the other pass through its
  // centre and are blocked; those along x = 0.6 or x = -0.6 clear its radius of 0.4.
  b.pegs[1].solid = true;
  Result r = solver::Solve(b);
  ASSERT_EQ(r.verdict, Verdict::Won);
  for (const auto& piece : r.pieces) {
    // No piece passes within S's radius of its centre... unless it is S's own.
    engine::Vec2 a = piece.leave, d = piece.arrive - piece.leave;
    // Finds the point of the piece nearest to the origin, which is S's centre; the clamp keeps it
    // between the two ends. A piece that touches S itself lies exactly 0.4 away, hence the small
    // tolerance below.
    float t = std::clamp(-(a.x * d.x + a.y * d.y) / (d.x * d.x + d.y * d.y), 0.f, 1.f);
    engine::Vec2 q = a + d * t;
    EXPECT_GE(q.Length(), 0.4f - 1e-3f);
  }
}

TEST(Solver, TheDifficultyAndParDoNotDependOnTheOrderOfThePegs) {
  Board b;
  b.pegs = {P("F", 0, 3.5f, 0.5f, true), P("B", 2.5f, 1.5f, 0.5f), P("C", 2, -2, 0.5f), P("D", -2, -2, 0.5f),
            P("E", -2.5f, 1.5f, 0.5f), P("G", 0, 0, 0.5f)};
  b.walls = {Box(-0.6f, -3, 0.6f, -1.2f)};
  Result a = solver::Solve(b);
  ASSERT_EQ(a.verdict, Verdict::Won);
  ASSERT_TRUE(a.analysed);
  Board shuffled;
  // Gives D, G, F, C, E, B, so the first peg moves to index 2 and must be found by its flag, not
  // its position. The board has no siblings; as indices, they would have to be renumbered here.
  const int order[] = {3, 5, 0, 2, 4, 1};
  for (int i : order) shuffled.pegs.push_back(b.pegs[static_cast<size_t>(i)]);
  shuffled.walls = b.walls;
  Result s = solver::Solve(shuffled);
  ASSERT_EQ(s.verdict, Verdict::Won);
  ASSERT_TRUE(s.analysed);
  // Lengths may be summed in another order after the shuffle, so par and difficulty get a
  // tolerance, while the count of solutions must match exactly.
  EXPECT_NEAR(s.par, a.par, 1e-3f);
  EXPECT_EQ(s.solutions, a.solutions);
  EXPECT_NEAR(s.difficulty, a.difficulty, 1e-4f);
  EXPECT_GT(a.difficulty, 0.f);
}

TEST(Solver, TheSecondPassStopsAtItsOwnWorkBudgetAndLeavesTheFirstAnswerAsItWas) {
  Board b;
  b.pegs = {P("F", 0, 3.5f, 0.5f, true), P("B", 2.5f, 1.5f, 0.5f), P("C", 2, -2, 0.5f), P("D", -2, -2, 0.5f),
            P("E", -2.5f, 1.5f, 0.5f), P("G", 0, 0, 0.5f)};
  b.walls = {Box(-0.6f, -3, 0.6f, -1.2f)};
  const Result whole = solver::Solve(b);
  ASSERT_EQ(whole.verdict, Verdict::Won);
  ASSERT_TRUE(whole.analysed);
  struct Case {
    long long work;
    // A budget of 1 cuts the second pass short; the huge one lets it finish. Both must keep the
    // verdict, the node count and the first solution.
    bool analysed;
  } cases[] = {{1, false}, {1'000'000'000'000, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.work);
    solver::Limits limits;
    limits.analysisWorkBudget = c.work;
    Result r = solver::Solve(b, limits);
    ASSERT_EQ(r.verdict, Verdict::Won);
    EXPECT_EQ(r.nodes, whole.nodes) << "the bound is the second pass's alone";
    ASSERT_EQ(r.solution.size(), whole.solution.size());
    for (size_t k = 0; k < r.solution.size(); ++k) EXPECT_EQ(r.solution[k].peg, whole.solution[k].peg);
    EXPECT_EQ(r.analysed, c.analysed);
    EXPECT_FALSE(r.parSolution.empty()) << "some winning order to show, the first at worst";
    if (c.analysed) EXPECT_NEAR(r.par, whole.par, 1e-4f);
    else EXPECT_GE(r.par, whole.par - 1e-4f) << "a pass that stopped knows an upper bound only";
  }
}

TEST(Solver, StopsAtItsNodeBudgetAndSaysSo) {
  Board b;
  // Two columns filled row by row: i = 5 is peg F at (2, 4). With 14 pegs the search cannot finish
  // within five nodes.
  for (int i = 0; i < 14; ++i) b.pegs.push_back(P(std::string(1, static_cast<char>('A' + i)), (i % 2) * 2.f, (i / 2) * 2.f, 0.4f, i == 0));
  solver::Limits tight;
  tight.nodeBudget = 5;
  Result r = solver::Solve(b, tight);
  // Stopped means undecided; None would claim a proof that the search did not complete.
  EXPECT_EQ(r.verdict, Verdict::Stopped);
  EXPECT_LE(r.nodes, 5);
}

/// Two columns of `rows` pegs: a search of hundreds of states once tall.
Board Columns(int rows) {
  Board b;
  // Rows go downwards: i = 3 lands at (1.6, -1.1). Pegs in a column are 1.1 apart with radius 0.4,
  // which leaves gaps of 0.3.
  for (int i = 0; i < 2 * rows; ++i) b.pegs.push_back(P("P" + std::to_string(i), (i % 2) * 1.6f, -(i / 2) * 1.1f, 0.4f, i == 0));
  return b;
}

TEST(Solver, ASolveInSlicesGivesSolvesAnswerAfterTheSameStates) {
  Board reversed = Triangle();
  reversed.pegs[1].siblings = {0};
  reversed.pegs[2].siblings = {1};
  Board walled;
  walled.pegs = {P("F", 0, 3, 0.6f, true), P("B", 0, -3)};
  walled.walls = {Box(-4, -0.2f, 4, 0.2f)};
  solver::Limits verdict;  // the second pass runs whole in the last slice: the small boards weigh it
  verdict.analysisBudget = 0;
  solver::Limits budget = verdict;
  budget.nodeBudget = 40;
  struct Case {
    const char* name;
    Board board;
    solver::Limits limits;
  } cases[] = {{"triangle", Triangle(), {}}, {"reversal only", reversed, {}}, {"walled, none", walled, {}},
               {"two columns", Columns(9), verdict}, {"budget", Columns(7), budget}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Result whole = solver::Solve(c.board, c.limits);
    // A slice of 1 interrupts the search after each state, 7 at less regular places; a search that
    // lost anything between slices would differ from the whole solve in verdict, nodes or
    // solution.
    for (long long slice : {1LL, 7LL}) {
      solver::Solving solving(c.board, c.limits);
      // Counts only the calls to Run that left work over. The cap in the loop turns a solve that
      // never ends into a failure of the Done check instead of a hang.
      int slices = 0;
      while (!solving.Run(slice, 2000) && slices < 100000) ++slices;
      ASSERT_TRUE(solving.Done());
      const Result& r = solving.Answer();
      EXPECT_EQ(r.verdict, whole.verdict);
      EXPECT_EQ(r.nodes, whole.nodes);
      EXPECT_EQ(r.needsReverse, whole.needsReverse);
      ASSERT_EQ(r.solution.size(), whole.solution.size());
      for (size_t k = 0; k < r.solution.size(); ++k) {
        EXPECT_EQ(r.solution[k].peg, whole.solution[k].peg);
        EXPECT_EQ(r.solution[k].clockwise, whole.solution[k].clockwise);
      }
      EXPECT_EQ(r.analysed, whole.analysed);
      // Compared exactly, without a tolerance: slicing must not change the order of the
      // calculations.
      EXPECT_EQ(r.par, whole.par);
      EXPECT_EQ(r.solutions, whole.solutions);
      if (whole.nodes > 2 * slice) EXPECT_GT(slices, 0) << "it took more than one slice";
    }
  }
}

TEST(Solver, ABoardWithoutAFirstPegHasNoSolution) {
  Board b;
  b.pegs = {P("A", 0, 0), P("B", 3, 0)};
  EXPECT_EQ(solver::Solve(b).verdict, Verdict::None);
  // With no peg flagged as first the index is -1, so callers must check it before indexing pegs.
  EXPECT_EQ(solver::FirstPeg(b), -1);
}

}  // namespace
