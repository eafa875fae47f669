// Set-up of the largest level a level file may describe (256 pegs and 256
// walls, the loader's caps): parsing the file and building the level scene up
// to its first frame. Both must stay well under a frame budget's worth of
// milliseconds, so no file that passes the loader makes a run slow to start.
#include <benchmark/benchmark.h>

#include <string>

#include "app/LevelSession.h"
#include "engine/Log.h"
#include "levels/LevelFile.h"
#include "LevelFixture.h"

namespace {

// A 16 x 16 grid of pegs 4 apart with a small wall between each four of them.
LevelData Largest() {
  LevelData l;
  l.name = "Largest";
  l.cameraHalfHeight = 40;
  for (int n = 0; n < static_cast<int>(kMaxCircles); ++n)
    l.circles.push_back(fixture::Peg("P" + std::to_string(n), -30.0f + 4.0f * static_cast<float>(n / 16),
                                     -30.0f + 4.0f * static_cast<float>(n % 16), 0.5f, n == 0));
  for (int k = 0; k < static_cast<int>(kMaxWalls); ++k) {
    float x = -29.0f + 4.0f * static_cast<float>(k % 16), y = -29.0f + 4.0f * static_cast<float>(k / 16);
    l.walls.push_back(fixture::Box("W" + std::to_string(k), x, y, x + 0.2f, y + 0.2f));
  }
  return l;
}

void BM_ParseLargestLevelFile(benchmark::State& state) {
  const std::string text = LevelToJson(Largest());
  for (auto _ : state) {
    LevelData level;
    std::string error;
    bool ok = ParseLevelText(text, "largest.json", level, error);
    benchmark::DoNotOptimize(ok);
    if (!ok) state.SkipWithError(error.c_str());
  }
  state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_ParseLargestLevelFile)->Unit(benchmark::kMillisecond);

void BM_SetUpLargestLevel(benchmark::State& state) {
  engine::Log::SetEcho(false);
  const LevelData level = Largest();
  for (auto _ : state) {
    LevelSession session(level);
    session.RunFrame();
    benchmark::DoNotOptimize(session.GetPointer());
  }
}
BENCHMARK(BM_SetUpLargestLevel)->Unit(benchmark::kMillisecond);

}  // namespace
