// The solver (solver/) against the live-board search key S ran before it, on
// the shipped levels and on growing grids, rings and rows (bench/README.md).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "app/LevelSession.h"
#include "app/Paths.h"
#include "levels/SolverBoard.h"
#include "board/KeySSearch.h"
#include "board/LiveBoardSearch.h"
#include "board/SolverJob.h"
#include "board/Pointer.h"
#include "engine/Log.h"
#include "levels/LevelFile.h"
#include "LevelFixture.h"
#include "solver/Solver.h"

namespace {

using Clock = std::chrono::steady_clock;
using fixture::Peg;

std::string Name(int i) { return "P" + std::to_string(i); }

/// cols x rows pegs 1.6 apart, the first at the top left; with `walledLast` the
/// last peg sits in a closed frame of walls, so no order can win.
LevelData Grid(int cols, int rows, bool walledLast) {
  LevelData l;
  l.name = "Grid";
  for (int i = 0; i < cols * rows; ++i)
    l.circles.push_back(Peg(Name(i), 1.6f * static_cast<float>(i % cols), -1.6f * static_cast<float>(i / cols), 0.45f, i == 0));
  if (walledLast) {
    const CircleData& c = l.circles.back();
    const float h = 0.75f, t = 0.15f;
    l.walls = {fixture::Box("W", c.x - h, c.y + h - t, c.x + h, c.y + h), fixture::Box("W", c.x - h, c.y - h, c.x + h, c.y - h + t),
               fixture::Box("W", c.x - h, c.y - h, c.x - h + t, c.y + h), fixture::Box("W", c.x + h - t, c.y - h, c.x + h, c.y + h)};
  }
  return l;
}

/// n pegs on a circle, the first at the top.
LevelData Ring(int n) {
  LevelData l;
  l.name = "Ring";
  float r = std::fmax(2.f, 0.35f * static_cast<float>(n));
  for (int i = 0; i < n; ++i) {
    float a = 1.5707964f - 6.2831855f * static_cast<float>(i) / static_cast<float>(n);
    l.circles.push_back(Peg(Name(i), r * std::cos(a), r * std::sin(a), 0.3f, i == 0));
  }
  return l;
}

/// A row of n small pegs.
LevelData Row(int n) {
  LevelData l;
  l.name = "Row";
  for (int i = 0; i < n; ++i) l.circles.push_back(Peg(Name(i), 0.9f * static_cast<float>(i), 0, 0.2f, i == 0));
  return l;
}

LevelData Shipped(int n) {
  LevelData level;
  std::string error;
  LoadLevelFile(LevelFilePath(n), level, error);
  return level;
}

void Report(benchmark::State& state, const solver::Result& r, size_t pegs) {
  state.counters["pegs"] = static_cast<double>(pegs);
  state.counters["nodes"] = static_cast<double>(r.nodes);
  state.counters["won"] = r.verdict == solver::Verdict::Won ? 1 : 0;
  state.counters["stopped"] = r.verdict == solver::Verdict::Stopped ? 1 : 0;
}

/// The verdict and first winning order only (what key S asks).
void TimeVerdict(benchmark::State& state, const LevelData& level) {
  const solver::Board board = SolverBoardOf(level);
  solver::Limits limits;
  limits.analysisBudget = 0;
  solver::Result r;
  for (auto _ : state) benchmark::DoNotOptimize(r = solver::Solve(board, limits));
  Report(state, r, board.pegs.size());
}

/// Everything: verdict, par, winning orders, difficulty (what the checker asks).
void TimeFull(benchmark::State& state, const LevelData& level) {
  const solver::Board board = SolverBoardOf(level);
  solver::Result r;
  for (auto _ : state) benchmark::DoNotOptimize(r = solver::Solve(board));
  Report(state, r, board.pegs.size());
  state.counters["analysed"] = r.analysed ? 1 : 0;
}

/// The live-board search on a fresh board each time; only the search is timed.
void TimeLiveBoard(benchmark::State& state, const LevelData& level) {
  engine::Log::SetEcho(false);
  bool won = false;
  long long nodes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    LevelSession s(level);
    s.RunFrames(2);
    Pointer* p = s.GetPointer();
    state.ResumeTiming();
    LiveBoardSearch search(*p, 3'000'000);
    won = search.Run();
    nodes = search.Nodes();
  }
  state.counters["pegs"] = static_cast<double>(level.circles.size());
  state.counters["nodes"] = static_cast<double>(nodes);
  state.counters["won"] = won ? 1 : 0;
}

// Shipped levels: every one (argument = level number), and the whole pack.
void BM_SolverLevel(benchmark::State& state) { TimeFull(state, Shipped(static_cast<int>(state.range(0)))); }
BENCHMARK(BM_SolverLevel)->DenseRange(1, 60)->Unit(benchmark::kMicrosecond);

void BM_SolverWholePack(benchmark::State& state) {
  std::vector<solver::Board> boards;
  for (int n = 1; n <= 60; ++n) boards.push_back(SolverBoardOf(Shipped(n)));
  int won = 0;
  for (auto _ : state) {
    won = 0;
    for (const solver::Board& b : boards) won += solver::Solve(b).verdict == solver::Verdict::Won;
  }
  state.counters["won"] = won;
}
BENCHMARK(BM_SolverWholePack)->Unit(benchmark::kMillisecond);

/// The pack as key S asks: the verdict and first winning order of every level.
void BM_SolverWholePackVerdict(benchmark::State& state) {
  std::vector<solver::Board> boards;
  for (int n = 1; n <= 60; ++n) boards.push_back(SolverBoardOf(Shipped(n)));
  solver::Limits limits;
  limits.analysisBudget = 0;
  int won = 0;
  for (auto _ : state) {
    won = 0;
    for (const solver::Board& b : boards) won += solver::Solve(b, limits).verdict == solver::Verdict::Won;
  }
  state.counters["won"] = won;
}
BENCHMARK(BM_SolverWholePackVerdict)->Unit(benchmark::kMillisecond);

/// The loader's largest board, 256 pegs (a 16 x 16 grid): key S's budget
/// answers or stops it.
void BM_Solver256Pegs(benchmark::State& state) { TimeVerdict(state, Grid(16, 16, false)); }
BENCHMARK(BM_Solver256Pegs)->Iterations(1)->Unit(benchmark::kMillisecond);

/// Key S without a worker: slices of SolverJob's size, as the frame loop runs
/// them, with key S's limits; the longest slice is the one that ends the search
/// and runs the second pass (the shortest order) whole.
void TimeKeySSlices(benchmark::State& state, const LevelData& level) {
  const solver::Board board = SolverBoardOf(level);
  double longest = 0;
  int slices = 0;
  bool analysed = false;
  for (auto _ : state) {
    solver::Solving solving(board, KeySSearch::SolverLimits(Pointer::KeySNodeBudget));
    longest = 0;
    slices = 0;
    bool done = false;
    while (!done) {
      auto t0 = Clock::now();
      done = solving.Run(SolverJob::kSliceNodes, SolverJob::kSliceWork);
      longest = std::max(longest, std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
      ++slices;
    }
    analysed = solving.Answer().analysed;
  }
  state.counters["longestSliceMs"] = longest;
  state.counters["slices"] = slices;
  state.counters["analysed"] = analysed ? 1 : 0;
}
void BM_KeySSlicesLevel(benchmark::State& state) { TimeKeySSlices(state, Shipped(static_cast<int>(state.range(0)))); }
BENCHMARK(BM_KeySSlicesLevel)->Arg(12)->Arg(55)->Iterations(1)->Unit(benchmark::kMillisecond);
/// 2 x k grids: many winning orders, so the second pass stops at key S's line-test bound.
void BM_KeySSlicesGrid(benchmark::State& state) { TimeKeySSlices(state, Grid(2, static_cast<int>(state.range(0)) / 2, false)); }
BENCHMARK(BM_KeySSlicesGrid)->Arg(16)->Arg(20)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_LiveBoardLevel(benchmark::State& state) { TimeLiveBoard(state, Shipped(static_cast<int>(state.range(0)))); }
BENCHMARK(BM_LiveBoardLevel)->Arg(12)->Arg(24)->Arg(32)->Arg(48)->Arg(60)->Unit(benchmark::kMicrosecond);

// Growth: walled 2 x k grids (the last peg walled in: no order wins), open
// 2 x k grids, the 4 x 4 grid, rings and rows; argument = pegs.
void BM_SolverWalledGrid(benchmark::State& state) { TimeVerdict(state, Grid(2, static_cast<int>(state.range(0)) / 2, true)); }
BENCHMARK(BM_SolverWalledGrid)->DenseRange(4, 24, 2)->Unit(benchmark::kMicrosecond);
void BM_SolverGrid(benchmark::State& state) { TimeVerdict(state, Grid(2, static_cast<int>(state.range(0)) / 2, false)); }
BENCHMARK(BM_SolverGrid)->DenseRange(4, 24, 2)->Unit(benchmark::kMicrosecond);
void BM_SolverGridFull(benchmark::State& state) { TimeFull(state, Grid(2, static_cast<int>(state.range(0)) / 2, false)); }
BENCHMARK(BM_SolverGridFull)->DenseRange(4, 20, 4)->Unit(benchmark::kMicrosecond);
void BM_SolverSquareGrid(benchmark::State& state) {
  int k = static_cast<int>(state.range(0));
  TimeVerdict(state, Grid(k, k, false));
}
BENCHMARK(BM_SolverSquareGrid)->Arg(4)->Arg(5)->Arg(6)->Unit(benchmark::kMillisecond);
void BM_SolverRing(benchmark::State& state) { TimeFull(state, Ring(static_cast<int>(state.range(0)))); }
BENCHMARK(BM_SolverRing)->Arg(4)->Arg(8)->Arg(12)->Arg(16)->Arg(24)->Arg(32)->Unit(benchmark::kMicrosecond);
void BM_SolverRow(benchmark::State& state) { TimeVerdict(state, Row(static_cast<int>(state.range(0)))); }
BENCHMARK(BM_SolverRow)->Arg(6)->Arg(12)->Arg(24)->Unit(benchmark::kMicrosecond);

// The same growth for the live-board search, as far as it finishes in seconds.
void BM_LiveBoardWalledGrid(benchmark::State& state) { TimeLiveBoard(state, Grid(2, static_cast<int>(state.range(0)) / 2, true)); }
BENCHMARK(BM_LiveBoardWalledGrid)->DenseRange(4, 12, 2)->Unit(benchmark::kMillisecond);
void BM_LiveBoardRing(benchmark::State& state) { TimeLiveBoard(state, Ring(static_cast<int>(state.range(0)))); }
BENCHMARK(BM_LiveBoardRing)->Arg(4)->Arg(8)->Arg(12)->Unit(benchmark::kMillisecond);

}  // namespace
