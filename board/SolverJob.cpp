/*
 * Runs one solve either whole on a thread or in slices driven by the caller. Both paths share the
 * cancel flag and progress counter through the limits, and both publish the result by setting the
 * done flag last.
 */
#include "board/SolverJob.h"

#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
#define KAVELI_SOLVER_THREADS 1
#include <thread>
#endif

struct SolverJob::Worker {
#ifdef KAVELI_SOLVER_THREADS
  std::thread thread;
#endif
};

SolverJob::SolverJob(const solver::Board& board, solver::Limits limits, bool worker)
    : _board(board), _limits(limits), _worker(std::make_unique<Worker>()) {
  _limits.cancel = &_cancel;
  _limits.progress = &_progress;
#ifdef KAVELI_SOLVER_THREADS
  if (worker) {
    _worker->thread = std::thread([this] { Run(); });
    return;
  }
#endif
  (void)worker;
  _sliced = std::make_unique<solver::Solving>(_board, _limits);
}

SolverJob::~SolverJob() {
  _cancel.store(true, std::memory_order_relaxed);
#ifdef KAVELI_SOLVER_THREADS
  // The thread uses this object's members, so it must finish before they are destroyed.
  if (_worker->thread.joinable()) _worker->thread.join();
#endif
}

void SolverJob::Slice() {
  if (!_sliced || Done()) return;
  ++_slices;
  bool done = _sliced->Run(kSliceNodes, kSliceWork);
  _progress.store(_sliced->Nodes(), std::memory_order_relaxed);
  if (!done) return;
  _result = _sliced->Answer();
  _sliced.reset();
  // Release pairs with the acquire in Done(), so a reader that sees true also sees the finished
  // result.
  _done.store(true, std::memory_order_release);
}

void SolverJob::Run() {
  _result = solver::Solve(_board, _limits);
  _done.store(true, std::memory_order_release);
}
