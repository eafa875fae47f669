// The board's costs: the pointer's whole frame step while a scripted drag wraps
// and unwraps pegs (target: under 50 us per frame in the release build), and the
// debug solution search on a few boards.
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <cmath>
#include <vector>

#include "app/LevelSession.h"
#include "app/Paths.h"
#include "app/SolutionPath.h"
#include "levels/LevelFile.h"
#include "board/Pointer.h"
#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "LevelFixture.h"

namespace {

using Clock = std::chrono::steady_clock;

using fixture::LargestShippedLevel;
using fixture::Peg;

/// n pegs of radius r on a ring of radius 4, the first at the top, then clockwise.
LevelData Ring(int n, float r, std::vector<WallData> walls = {}) {
  LevelData l;
  l.name = "Ring";
  l.cameraHalfHeight = 10;
  for (int i = 0; i < n; ++i) {
    float a = (90.f - 360.f * static_cast<float>(i) / static_cast<float>(n)) * engine::kDeg2Rad;
    l.circles.push_back(Peg(std::string(1, static_cast<char>('A' + i)), 4 * std::cos(a), 4 * std::sin(a), r, i == 0));
  }
  l.walls = std::move(walls);
  return l;
}

/// Brackets the pointer in the update order: made before it, so it runs just before it.
struct StepStart : engine::Component {
  Clock::time_point at;
  void OnUpdate() override { at = Clock::now(); }
};
/// Made after the pointer, so it runs just after it.
struct StepEnd : engine::Component {
  StepStart* start = nullptr;
  double seconds = 0;
  void OnUpdate() override { seconds = std::chrono::duration<double>(Clock::now() - start->at).count(); }
};

/// The finger on a circle of radius 6 around the ring: a long clockwise sweep, then back.
std::vector<engine::Vec2> Script(engine::Vec2 grab) {
  std::vector<engine::Vec2> p{grab, {1.5f, 6.5f}};
  const int steps = 240;
  for (int i = 0; i <= steps; ++i) {
    float a = (80.f - 300.f * static_cast<float>(i) / steps) * engine::kDeg2Rad;
    p.push_back({6 * std::cos(a), 6 * std::sin(a)});
  }
  for (int i = steps; i >= 0; --i) p.push_back(p[static_cast<size_t>(i) + 2]);
  p.push_back(grab);
  return p;
}

/// Plays script over and over (touch down, moves, release and three settling
/// frames), timing only the pointer's step between the two brackets. settle
/// frames run first so the rope end has dropped to its rest point.
void TimePointerLaps(benchmark::State& state, LevelSession& s, int settle,
                     const std::function<std::vector<engine::Vec2>(engine::Vec2 grab)>& makeScript) {
  auto* start = s.Engine().CreateObject("StepStart")->AddComponent<StepStart>();
  s.RunFrames(settle);
  auto* end = s.Engine().CreateObject("StepEnd")->AddComponent<StepEnd>();
  end->start = start;
  s.RunFrame();
  Pointer* p = s.GetPointer();
  engine::Vec2 grab{p->RopePoint().X, p->RopePoint().Y};
  const auto script = makeScript(grab);
  size_t i = 0;
  long long frames = 0;
  int attaches = 0, detaches = 0;
  for (auto _ : state) {
    s.Touch(i == 0 ? LevelSession::Phase::Down : LevelSession::Phase::Move, script[i]);
    s.RunFrame();
    state.SetIterationTime(end->seconds);
    if (++i == script.size()) {
      // Release and let the end settle back before the next lap.
      BoardRun& run = s.Engine().Keep<BoardRun>();
      attaches += run.attachCount;
      detaches += run.detachCount;
      run.attachCount = run.detachCount = 0;
      s.Touch(LevelSession::Phase::Up, script.back());
      s.RunFrames(3);
      i = 0;
    }
    ++frames;
    engine::Log::Clear();
  }
  attaches += s.Engine().Keep<BoardRun>().attachCount;
  detaches += s.Engine().Keep<BoardRun>().detachCount;
  state.counters["attaches_per_lap"] = benchmark::Counter(attaches * static_cast<double>(script.size()) / frames);
  state.counters["detaches_per_lap"] = benchmark::Counter(detaches * static_cast<double>(script.size()) / frames);
}

void BM_PointerStepWhileWrapping(benchmark::State& state) {
  engine::Log::SetEcho(false);
  LevelSession s(Ring(12, 0.4f));
  TimePointerLaps(state, s, 40, Script);
}
BENCHMARK(BM_PointerStepWhileWrapping)->UseManualTime()->Unit(benchmark::kMicrosecond);

/// The whole engine frame on the same board and script, for scale.
void BM_WholeFrameWhileWrapping(benchmark::State& state) {
  engine::Log::SetEcho(false);
  LevelSession s(Ring(12, 0.4f));
  s.RunFrames(40);
  Pointer* p = s.GetPointer();
  engine::Vec2 grab{p->RopePoint().X, p->RopePoint().Y};
  const auto script = Script(grab);
  size_t i = 0;
  for (auto _ : state) {
    s.Touch(i == 0 ? LevelSession::Phase::Down : LevelSession::Phase::Move, script[i]);
    s.RunFrame();
    if (++i == script.size()) {
      s.Touch(LevelSession::Phase::Up, grab);
      s.RunFrames(3);
      i = 0;
    }
    engine::Log::Clear();
  }
}
BENCHMARK(BM_WholeFrameWhileWrapping)->Unit(benchmark::kMicrosecond);

/// Walls framing the square [x0, x1] x [y0, y1]: nothing inside can be reached.
std::vector<WallData> Frame(float x0, float y0, float x1, float y1) {
  const float t = 0.15f;
  using fixture::Box;
  return {Box("Wall", x0, y1 - t, x1, y1), Box("Wall", x0, y0, x1, y0 + t), Box("Wall", x0, y0, x0 + t, y1),
          Box("Wall", x1 - t, y0, x1, y1)};
}

/// Two columns of `rows` pegs 2 apart, 1.5 between rows, the first at the top left;
/// the last peg is walled in, so the search tries every order of the others and fails.
LevelData WalledGrid(int rows) {
  LevelData l;
  l.name = "Walled grid";
  l.cameraY = -1;
  l.cameraHalfHeight = 7;
  for (int i = 0; i < 2 * rows; ++i)
    l.circles.push_back(Peg(std::string(1, static_cast<char>('A' + i)), i % 2 == 0 ? -1.f : 1.f,
                            3 - 1.5f * static_cast<float>(i / 2), 0.45f, i == 0));
  const CircleData& last = l.circles.back();
  l.walls = Frame(last.x - 0.75f, last.y - 0.75f, last.x + 0.75f, last.y + 0.75f);
  return l;
}

/// Key S on a fresh board: arg 0 = 2 pegs, 1 = 4-peg ring, 2 = 6-peg ring, 3 = 6-peg ring
/// whose last peg is walled in (the search tries every order of the others and fails),
/// 4 = the same on a 2 x 6 grid (about 200 000 nodes).
LevelData SearchBoard(int which) {
  switch (which) {
    case 0: return Ring(2, 1);
    case 1: return Ring(4, 0.6f);
    case 2: return Ring(6, 0.5f);
    case 3: return Ring(6, 0.5f, Frame(-4.3f, 1.15f, -2.6f, 2.85f));
    default: return WalledGrid(6);
  }
}

/// Key S on a fresh copy of the level each time; only the search is timed.
void TimeSearch(benchmark::State& state, const LevelData& level) {
  int solved = 0, runs = 0;
  for (auto _ : state) {
    LevelSession s(level);
    s.RunFrames(2);
    Pointer* p = s.GetPointer();
    auto t0 = Clock::now();
    p->CheckSolutions();
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
    solved += p->GameWon;
    ++runs;
  }
  state.counters["solved"] = benchmark::Counter(static_cast<double>(solved) / runs);
}

void BM_SolutionSearch(benchmark::State& state) {
  engine::Log::SetEcho(false);
  const LevelData level = SearchBoard(static_cast<int>(state.range(0)));
  TimeSearch(state, level);
}
BENCHMARK(BM_SolutionSearch)->DenseRange(0, 4)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

/// Key S on the shipped levels that cost the search most (argument = level
/// number, read from its file): the five with the most search nodes in
/// `levelcheck --table` (48, 32, 12, 24, 11) and the 15-peg board (60).
void BM_SolutionSearchShipped(benchmark::State& state) {
  engine::Log::SetEcho(false);
  LevelData level;
  std::string error;
  if (!LoadLevelFile(LevelFilePath(static_cast<int>(state.range(0))), level, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  TimeSearch(state, level);
}
BENCHMARK(BM_SolutionSearchShipped)
    ->Arg(48)
    ->Arg(32)
    ->Arg(12)
    ->Arg(24)
    ->Arg(11)
    ->Arg(60)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

/// The pointer's frame step on the largest shipped level while a finger plays
/// the search's solution by hand up to the last peg, then back again: every peg
/// is wrapped on the way out and unwrapped on the way back.
void BM_PointerStepOnLargestShippedLevel(benchmark::State& state) {
  engine::Log::SetEcho(false);
  const LevelData level = LargestShippedLevel();
  std::vector<engine::Vec2> out = HandSolutionPath(SearchSolutionChain(level));
  if (out.size() < 3) {
    state.SkipWithError("the search found no solution");
    return;
  }
  out.pop_back();  // stop short of closing on the first peg
  std::vector<engine::Vec2> script;
  for (size_t i = 0; i + 1 < out.size(); ++i) {
    // At most 0.06 world units per frame, as a finger drag would.
    engine::Vec2 d = out[i + 1] - out[i];
    int n = std::max(1, static_cast<int>(std::ceil(d.Length() / 0.06f)));
    for (int k = 0; k < n; ++k) script.push_back(out[i] + d * (static_cast<float>(k) / n));
  }
  for (size_t i = script.size(); i-- > 0;) script.push_back(script[i]);

  LevelSession s(level);
  TimePointerLaps(state, s, 60, [&script](engine::Vec2) { return script; });
  state.counters["pegs"] = static_cast<double>(level.circles.size());
}
BENCHMARK(BM_PointerStepOnLargestShippedLevel)->UseManualTime()->Unit(benchmark::kMicrosecond);
