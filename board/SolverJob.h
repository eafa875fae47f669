// Key S's solve, off the frame loop: on a worker thread where threads exist,
// else (the browser build without threads) to the end when it is started.
#pragma once
#include <atomic>
#include <memory>

#include "solver/Solver.h"

class SolverJob {
 public:
  /// Starts solving a copy of the board; on a worker when `worker` and threads exist.
  SolverJob(const solver::Board& board, solver::Limits limits, bool worker);
  /// Cancels a running solve and waits for the worker to stop.
  ~SolverJob();
  SolverJob(const SolverJob&) = delete;
  SolverJob& operator=(const SolverJob&) = delete;

  /// The answer is ready (read it with Answer()).
  bool Done() const { return _done.load(std::memory_order_acquire); }
  /// Nodes expanded so far.
  long long Progress() const { return _progress.load(std::memory_order_relaxed); }
  const solver::Result& Answer() const { return _result; }

 private:
  struct Worker;
  void Run();

  solver::Board _board;
  solver::Limits _limits;
  std::atomic<bool> _cancel{false};
  std::atomic<bool> _done{false};
  std::atomic<long long> _progress{0};
  solver::Result _result;
  std::unique_ptr<Worker> _worker;
};
