// The solver: decides whether a board can be won, with one winning wrap order,
// the shortest rope (par), how many winning orders there are and a difficulty.
// It stands alone: a plain board description in, a plain answer out, no scene.
#pragma once
#include <array>
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace solver {

/// One peg as a level file describes it.
struct Peg {
  std::string name;
  engine::Vec2 center;
  float radius = 0.5f;
  /// The peg the rope is tied to; exactly one per board (the last one marked counts).
  bool first = false;
  /// Blocks every rope line that passes through it (besides the two pegs the line joins).
  bool solid = false;
  /// Indices (into Board::pegs) of the pegs this one lists: it is never wrapped
  /// straight from one of them, and the rope never closes from one of them onto
  /// it when it is the first peg.
  std::vector<int> siblings;
};

/// A wall: upper left, upper right, lower left, lower right corners.
struct Wall {
  std::array<engine::Vec2, 4> corners;
};

/// What the solver needs of a level. Pegs in file order: the first winning
/// order found is the first one in that order (outer tangent before inner).
struct Board {
  std::vector<Peg> pegs;
  std::vector<Wall> walls;
  /// Crossing (inner) tangents closed by hand, a * pegs.size() + b for the line
  /// from peg a to peg b: the level checker closes some to prove that no winning
  /// order does without them. Empty: every line follows the rules alone.
  std::vector<char> closedCrossings;
};

/// One peg of a winning order, in rope order, first peg first.
struct Step {
  int peg = 0;
  bool clockwise = true;
};

/// A straight rope piece: from where it leaves a peg to where it arrives on the next.
struct Piece {
  engine::Vec2 leave, arrive;
};

/// Where the solver stops. Node counts, never time, so every machine agrees.
struct Limits {
  /// States the search for a winning order (or its proof that none exists) may expand.
  long long nodeBudget = 2'000'000;
  /// Line tests the whole solve may make (a tested line, a line weighed against
  /// a laid piece, a pair in a state's key): on boards with hundreds of pegs a
  /// state costs far more than on small ones, and this keeps them bounded too.
  long long workBudget = 300'000'000;
  /// States the second pass (par, the winning orders, the difficulty) may expand;
  /// 0 skips it.
  long long analysisBudget = 300'000;
  /// Line tests the second pass may make (and as many again for its random
  /// players when it stops); 0 leaves only workBudget. The pass runs whole in
  /// one slice, so a frame loop with no thread bounds it here.
  long long analysisWorkBudget = 0;
  /// Random players that estimate the difficulty when the second pass stops
  /// early (a fixed seed); 0 skips them (key S, which wants only an order).
  long long playouts = 4096;
  /// Distinct winning orders counted at most.
  long long solutionCap = 10'000;
  /// Set from another thread to stop early (the answer then says it stopped).
  const std::atomic<bool>* cancel = nullptr;
  /// When set, the nodes expanded so far are written here now and then (for a
  /// progress read from another thread).
  std::atomic<long long>* progress = nullptr;
};

enum class Verdict {
  Won,      ///< a winning order exists (Result::solution holds the first one)
  None,     ///< proven: no winning order exists in either winding of the first peg
  Stopped,  ///< the node budget ran out (or it was cancelled) before either was known
};

struct Result {
  Verdict verdict = Verdict::Stopped;
  /// The first winning order (pegs in board order, outer before inner, the first
  /// peg clockwise before counter-clockwise); empty unless Won.
  std::vector<Step> solution;
  /// Its straight rope pieces, one per step, the last closing onto the first peg.
  std::vector<Piece> pieces;
  /// States the verdict search expanded (a machine-independent measure of its work).
  long long nodes = 0;
  /// No winning order starts with the first peg clockwise, but one starts
  /// counter-clockwise: the player must reverse the first peg.
  bool needsReverse = false;

  /// The second pass finished inside its budget: par, solutions and difficulty
  /// are exact. When it did not, 4096 random players (a fixed seed) estimate
  /// the difficulty, par is the shortest rope they or the first order won (an
  /// upper bound) and solutions a lower bound.
  bool analysed = false;
  /// States the second pass expanded.
  long long analysisNodes = 0;
  /// The least rope length of any winning order: the sum of its straight pieces,
  /// closing piece included (the rope length meter's measure; arcs are not counted).
  /// 0 when there is none; the best one seen when the pass stopped early.
  float par = 0;
  /// The winning order with that length.
  std::vector<Step> parSolution;
  /// Distinct winning orders (peg order and windings, both first-peg windings),
  /// at most Limits::solutionCap.
  long long solutions = 0;
  bool solutionsCapped = false;
  /// -log2 of the chance that a player who picks at random among the legal wraps
  /// (and the first peg's two windings) wins; 0 for a board with one way to go,
  /// higher is harder. Independent of the order the pegs are listed in.
  float difficulty = 0;
};

/// Solves the board. Pure: no globals, safe to run on a worker thread.
Result Solve(const Board& board, const Limits& limits = {});

/// A solve run a slice at a time, for a frame loop with no thread to spare:
/// each Run goes on where the last one stopped, so the answer is Solve's and
/// arrives after the same work on every machine. The second pass
/// (Limits::analysisBudget) runs whole within the slice that ends the search.
class Solving {
 public:
  explicit Solving(Board board, const Limits& limits = {});
  ~Solving();
  Solving(const Solving&) = delete;
  Solving& operator=(const Solving&) = delete;

  /// Works on until about `nodes` more states are expanded or `work` more line
  /// tests made (a state under way is finished first, so a slice may run over
  /// by one state's work); true once the answer is ready.
  bool Run(long long nodes, long long work);
  bool Done() const;
  /// States expanded so far.
  long long Nodes() const;
  /// The answer, once Done.
  const Result& Answer() const;

 private:
  struct State;
  std::unique_ptr<State> _s;
};

/// The straight pieces of a wrap order on the board (steps as in Result::solution).
std::vector<Piece> PiecesOf(const Board& board, const std::vector<Step>& steps);

/// Does the wrap order win under the solver's rules? Steps as in Result::solution:
/// every peg once, the first peg first; the rope then closes onto it.
bool Wins(const Board& board, const std::vector<Step>& steps);

/// Is the rope line from peg a (winding wa) to peg b (winding wb) there and free of
/// walls and solid pegs? (Siblings and the rope are not weighed.)
bool LineOpen(const Board& board, int a, bool wa, int b, bool wb);

/// Index of the first peg (the last one marked), or -1.
int FirstPeg(const Board& board);

/// "won", "none" or "stopped".
const char* VerdictName(Verdict v);

}  // namespace solver
