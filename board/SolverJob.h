// Key S's solve, off the frame loop: on a worker thread where threads exist
// and the game asks for one (a window), else a slice of fixed size a frame
// (headless runs and the browser build without threads), so a big board never
// holds a frame up and the answer lands at a frame set by the solver's work,
// not by the machine's speed.
#pragma once
#include <atomic>
#include <memory>

#include "solver/Solver.h"

class SolverJob {
 public:
  /// States and line tests one slice may take: a few milliseconds on a
  /// desktop on the hardest boards, up to about 10 where a single state is
  /// costly (hundreds of pegs); every shipped level is answered in its first slice.
  static constexpr long long kSliceNodes = 1'000;
  static constexpr long long kSliceWork = 600'000;

  /// Starts solving a copy of the board: on a worker when `worker` and threads
  /// exist, else nothing until the first Slice().
  SolverJob(const solver::Board& board, solver::Limits limits, bool worker);
  /// Cancels a running solve and waits for the worker to stop.
  ~SolverJob();
  SolverJob(const SolverJob&) = delete;
  SolverJob& operator=(const SolverJob&) = delete;

  /// Without a worker: works one more slice (the frame loop calls it once a
  /// frame). With one: does nothing.
  void Slice();
  /// The answer is ready (read it with Answer()).
  bool Done() const { return _done.load(std::memory_order_acquire); }
  /// Nodes expanded so far.
  long long Progress() const { return _progress.load(std::memory_order_relaxed); }
  const solver::Result& Answer() const { return _result; }
  /// Slices worked so far (0 on a worker).
  int Slices() const { return _slices; }

 private:
  struct Worker;
  void Run();

  solver::Board _board;
  solver::Limits _limits;
  std::atomic<bool> _cancel{false};
  std::atomic<bool> _done{false};
  std::atomic<long long> _progress{0};
  solver::Result _result;
  std::unique_ptr<solver::Solving> _sliced;
  int _slices = 0;
  std::unique_ptr<Worker> _worker;
};
