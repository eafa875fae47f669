// The whole game's frame drawn by the software renderer (no GPU at all), on the
// largest shipped level with the rope wrapped round every peg and the bloom on,
// at 540 x 960 and 1080 x 1920. Target: below 4 ms and 8 ms per frame.
// The dimmed case adds the full-screen dimming of a panel over it all.
// With KAVELI_BENCH_SHOTS=D each case writes the frame it times to D, to look at.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "app/Paths.h"
#include "board/Circle.h"
#include "board/Pointer.h"
#include "engine/Camera.h"
#include "engine/Log.h"
#include "flow/BaseSceneController.h"
#include "levels/LevelFile.h"
#include "flow/MainCamera.h"
#include "LevelFixture.h"

namespace {

using fixture::LargestShippedLevel;

int UsedPegs(Pointer* p) {
  int used = 0;
  for (Geometry::Circle* c : p->AllCircles) used += c->IsUsed || c->IsFirstCircle;
  return used;
}

void WholeFrame(benchmark::State& state, bool dimmed) {
  engine::Log::SetEcho(false);
  const LevelData level = LargestShippedLevel();
  GameSessionOptions o;
  o.levels = {level};
  o.backend = engine::EngineConfig::Backend::Offscreen;
  o.width = static_cast<int>(state.range(0));
  o.height = static_cast<int>(state.range(1));
  GameSession s(o);
  if (!s.Ok()) {
    state.SkipWithError(s.Error().c_str());
    return;
  }
  bool ready = s.RunUntil(
      [&s] {
        Pointer* p = s.GetPointer();
        return p && p->IsGameReady && !BaseSceneController::LevelLoading;
      },
      600);
  if (!ready) {
    state.SkipWithError("the level did not start");
    return;
  }
  // The solution search wraps every peg and closes the rope (a won level);
  // the win's sparkles and zoom-out are over before the timing starts.
  s.RunSeconds(2);
  s.TapKey("S");
  s.RunSeconds(10);
  Pointer* p = s.GetPointer();
  if (!p || !p->GameWon || UsedPegs(p) != static_cast<int>(p->AllCircles.size())) {
    state.SkipWithError("the search did not wrap every peg");
    return;
  }
  engine::Camera* cam = MainCamera::Instance();
  if (cam) cam->bloom = true;
  if (dimmed) {
    ScreenEffects::ActivateBlur();
    s.RunSeconds(1);
    if (ScreenEffects::DimAlpha() <= 0) {
      state.SkipWithError("the screen did not dim");
      return;
    }
  }
  s.RunFrame();
  if (const char* dir = std::getenv("KAVELI_BENCH_SHOTS"))
    s.Screenshot(std::string(dir) + "/frame_" + std::to_string(o.width) + "x" + std::to_string(o.height) +
                 (dimmed ? "_dimmed" : "") + ".png");

  for (auto _ : state) {
    s.RunFrame();
    engine::Log::Clear();
  }
  state.counters["pegs"] = static_cast<double>(p->AllCircles.size());
  state.counters["bloom"] = cam && cam->bloom ? 1 : 0;
}

void BM_WholeFrameSoftwareRenderer(benchmark::State& state) { WholeFrame(state, false); }
void BM_WholeFrameSoftwareRendererDimmed(benchmark::State& state) { WholeFrame(state, true); }
BENCHMARK(BM_WholeFrameSoftwareRenderer)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholeFrameSoftwareRendererDimmed)->Args({1080, 1920})->Unit(benchmark::kMillisecond);

}  // namespace
