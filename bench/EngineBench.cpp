// Cost of one engine frame with the null backend: the frame loop's own work
// around many small components (a level has a few hundred).
#include <benchmark/benchmark.h>

#include "engine/Engine.h"
#include "engine/Log.h"

namespace {

// Cheap per-frame work: each update adds 1.44 degrees. One subtraction is enough to wrap, since
// the step is far below 360: 359 becomes 360.44, then 0.44.
struct Spinner : engine::Component {
  float angle = 0;
  void OnUpdate() override {
    angle += 90.0f * 0.016f;
    if (angle > 360) angle -= 360;
  }
};

// Three endless routines, one for each kind of wait, sharing one counter. None of them returns by
// itself.
struct Pulser : engine::Component {
  int ticks = 0;
  engine::Routine EveryFrame() {
    for (;;) {
      ++ticks;
      co_await engine::Wait::NextFrame();
    }
  }
  engine::Routine EveryTenthSecond() {
    for (;;) {
      ++ticks;
      // At 60 frames per second this is about six frames, so the routine spends most frames
      // waiting.
      co_await engine::Wait::Seconds(0.1);
    }
  }
  engine::Routine AtEndOfFrame() {
    for (;;) {
      ++ticks;
      co_await engine::Wait::EndOfFrame();
    }
  }
};

void Populate(engine::Engine& e, int components) {
  for (int i = 0; i < components; ++i) {
    auto* o = e.CreateObject("Spinner");
    // Lays the objects out twenty to a row: number 45 lands at x 5, y 2.
    o->SetPosition({static_cast<float>(i % 20), static_cast<float>(i / 20), 0});
    o->AddComponent<Spinner>();
  }
}

void BM_Frame_200Components(benchmark::State& state) {
  engine::Log::SetEcho(false);
  engine::Engine e;
  Populate(e, 200);
  // One frame runs before the timed loop, so first-frame work stays out of the measurement.
  e.RunFrame(1.0f / 60.0f);
  for (auto _ : state) e.RunFrame(1.0f / 60.0f);
  // Counts one item per component, so the reported rate is component updates rather than frames.
  state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_Frame_200Components);

void BM_Frame_200ComponentsAndRoutines(benchmark::State& state) {
  engine::Log::SetEcho(false);
  engine::Engine e;
  Populate(e, 200);
  auto* p = e.CreateObject("Pulser")->AddComponent<Pulser>();
  for (int i = 0; i < static_cast<int>(state.range(0)); ++i) {
    // Deals the three kinds out in turn: an argument of 6 starts two of each, 60 starts twenty of
    // each.
    switch (i % 3) {
      case 0: p->StartRoutine(p->EveryFrame()); break;
      case 1: p->StartRoutine(p->EveryTenthSecond()); break;
      default: p->StartRoutine(p->AtEndOfFrame()); break;
    }
  }
  e.RunFrame(1.0f / 60.0f);
  for (auto _ : state) e.RunFrame(1.0f / 60.0f);
  // Uses the counter after the loop so that the routines' increments count as needed work.
  benchmark::DoNotOptimize(p->ticks);
}
BENCHMARK(BM_Frame_200ComponentsAndRoutines)->Arg(6)->Arg(60);

// A frame in which a short routine starts and ends, as fades and timers do.
void BM_Frame_RoutineStartAndFinish(benchmark::State& state) {
  struct Once : engine::Component {
    engine::Routine Short() { co_await engine::Wait::NextFrame(); }
    // A new routine starts on every update and waits for the next frame, so a timed frame pairs a
    // fresh start with the end of an earlier one and the number alive stays small.
    void OnUpdate() override { StartRoutine(Short()); }
  };
  engine::Engine e;
  Populate(e, 200);
  e.CreateObject("Once")->AddComponent<Once>();
  e.RunFrame(1.0f / 60.0f);
  for (auto _ : state) e.RunFrame(1.0f / 60.0f);
}
BENCHMARK(BM_Frame_RoutineStartAndFinish);

}  // namespace
