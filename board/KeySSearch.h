// Key S: the board described to the solver, solved off the frame loop, and
// the answer played on the board: the pegs wrapped in the order and windings
// found, the rope closed on the first peg, the level won.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "solver/Solver.h"

class Pointer;
class SolverJob;

/// Key S's search on one pointer's board; owned by the pointer, which polls it each frame.
class KeySSearch {
 public:
  /// The search as the state file reports it.
  struct Status {
    bool running = false;
    /// States the solver has expanded (so far, while running).
    long long nodes = 0;
    /// "won", "none", or empty: not run, still running, or stopped at its budget.
    std::string result;
    /// The last search stopped at its budget.
    bool gaveUp = false;
  };

  explicit KeySSearch(Pointer& pointer);
  ~KeySSearch();
  KeySSearch(const KeySSearch&) = delete;
  KeySSearch& operator=(const KeySSearch&) = delete;

  /// States the solver may expand before it stops (Pointer::KeySNodeBudget
  /// unless a tool asks for another).
  long long nodeBudget;

  /// Line tests key S's second pass (the shortest winning order) may make. It
  /// runs whole in the slice that ends the search, so this bounds that frame
  /// without a worker; every shipped level's pass fits with room to spare.
  /// Play the first winning order the solver finds instead of the shortest:
  /// for tools that record the solver's own answer (the golden first solutions,
  /// the checker's figures), never for the player.
  bool playFirstFound = false;

  static constexpr long long kAnalysisWork = 64'000'000;
  /// What key S asks of the solver: a winning order within `nodes` states,
  /// then the shortest one, within kAnalysisWork.
  static solver::Limits SolverLimits(long long nodes);
  /// The order key S plays: the shortest winning one where the second pass
  /// weighed them all, else the first one found (a huge board).
  static const std::vector<solver::Step>& OrderToPlay(const solver::Result& r);

  /// Starts the solver on the board unless a search is running; without a
  /// worker its first slice runs within this call (and a small board's answer
  /// is played in it).
  void Start();
  /// Without a worker, works the solver's next slice; plays its answer once
  /// it is ready. Called once a frame.
  void Poll();
  Status Current() const;

  /// The board as the solver sees it: the pegs in AllCircles order, the walls.
  solver::Board DescribeBoard() const;
  /// Wraps the pegs in the order and windings given (first peg first), as the
  /// search's links do, then closes and wins. False (and nothing won) when a
  /// line on the way is blocked on the live board.
  bool PlaySolution(const std::vector<solver::Step>& steps);

 private:
  Pointer& _pointer;
  std::unique_ptr<SolverJob> _job;
  Status _last;
};
