/*
 * Checks how the engine counts frames and time, how it pauses and quits, and which engine the
 * static accessors speak for. Tick runs a frame of the configured length and RunFrame one of the
 * length given, so no test depends on the real clock. Time and Engine::Current() answer for the
 * current engine, which a new engine, or one that runs a frame, becomes.
 */
#include <gtest/gtest.h>

#include "engine/Time.h"
#include "tests/engine/EngineFixture.h"

using namespace engine;
using namespace enginetest;

namespace {

using EngineLoop = EngineTest;

// Writes down the frame time it sees in each update.
struct TimeWatcher : Component {
  std::vector<double> now;
  std::vector<float> dt;
  void OnUpdate() override {
    now.push_back(Time::Now());
    dt.push_back(Time::DeltaTime());
  }
};

}  // namespace

TEST_F(EngineLoop, TickUsesTheFixedFrameTimeByDefault) {
  EXPECT_FLOAT_EQ(engine.Config().fixedFrameTime, 1.0f / 60.0f);
  auto* w = engine.CreateObject("w")->AddComponent<TimeWatcher>();
  for (int i = 0; i < 90; ++i) ASSERT_TRUE(engine.Tick());
  EXPECT_EQ(engine.FrameCount(), 90);
  EXPECT_EQ(Time::FrameCount(), 90);
  EXPECT_NEAR(Time::Now(), 1.5, 1e-5);
  EXPECT_FLOAT_EQ(Time::FixedDeltaTime(), 0.02f);
  // One entry per frame: a component added before the first frame is updated in that frame
  // already.
  ASSERT_EQ(w->dt.size(), 90u);
  for (float dt : w->dt) EXPECT_FLOAT_EQ(dt, 1.0f / 60.0f);
}

TEST_F(EngineLoop, TwoRunsSeeTheSameTimes) {
  std::vector<double> runs[2];
  for (auto& run : runs) {
    Engine e;
    auto* w = e.CreateObject("w")->AddComponent<TimeWatcher>();
    for (int i = 0; i < 20; ++i) e.Tick();
    // Copied out here because the watcher goes away with its engine at the end of this pass.
    run = w->now;
  }
  // Exact equality of doubles is intended: the same steps added in the same order give the same
  // bits.
  EXPECT_EQ(runs[0], runs[1]);
}

TEST_F(EngineLoop, ConfiguredFrameTimeIsUsed) {
  EngineConfig config;
  config.fixedFrameTime = 0.05f;
  Engine e(config);
  for (int i = 0; i < 10; ++i) e.Tick();
  EXPECT_NEAR(e.Time(), 0.5, 1e-6);
  EXPECT_FLOAT_EQ(e.DeltaTime(), 0.05f);
}

TEST_F(EngineLoop, RunFrameAdvancesTimeByItsArgument) {
  engine.RunFrame(0.1f);
  engine.RunFrame(0.25f);
  EXPECT_EQ(engine.FrameCount(), 2);
  EXPECT_NEAR(engine.Time(), 0.35, 1e-6);
  EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.25f);
}

TEST_F(EngineLoop, DeltaTimeInsideFixedUpdateIsThePhysicsStep) {
  struct Both : Component {
    std::vector<float> fixed, frame;
    void OnFixedUpdate() override { fixed.push_back(Time::DeltaTime()); }
    void OnUpdate() override { frame.push_back(Time::DeltaTime()); }
  };
  auto* b = engine.CreateObject("b")->AddComponent<Both>();
  Frames(6);
  // Six frames of 1/60 s hold five steps of 0.02 s. The first frame is shorter than a step, so
  // none is lost to the rule that a component hears fixed updates only after the frame it starts
  // in.
  ASSERT_EQ(b->fixed.size(), 5u);  // 0.1 s of frames
  for (float dt : b->fixed) EXPECT_FLOAT_EQ(dt, 0.02f);
  for (float dt : b->frame) EXPECT_FLOAT_EQ(dt, kFrame);
  // The step length applies only during fixed updates; afterwards the frame's own length is back.
  EXPECT_FLOAT_EQ(Time::DeltaTime(), kFrame);
}

TEST_F(EngineLoop, TargetFrameRateIsKept) {
  EXPECT_EQ(Time::TargetFrameRate(), 60);
  Time::SetTargetFrameRate(30);
  EXPECT_EQ(engine.TargetFrameRate(), 30);
}

TEST_F(EngineLoop, QuitMakesTickReturnFalse) {
  EXPECT_TRUE(engine.Tick());
  engine.RequestQuit();
  EXPECT_TRUE(engine.QuitRequested());
  EXPECT_FALSE(engine.Tick());
}

TEST_F(EngineLoop, PausedEngineRunsNoFramesUntilResumed) {
  auto* r = AddRecorder(engine.CreateObject("r"), "r");
  r->recordFixed = false;
  engine.Tick();
  engine.SetPaused(true);
  // Drops the Pause entry, so the list can show that the five ticks add nothing. They still return
  // true, as pausing is not quitting.
  calls.clear();
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(engine.Tick());
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(engine.FrameCount(), 1);
  engine.SetPaused(false);
  engine.Tick();
  EXPECT_EQ(calls, (Calls{"r:Resume", "r:Update", "r:LateUpdate", "r:PostRender"}));
  EXPECT_TRUE(r->IsActiveAndEnabled());
}

TEST_F(EngineLoop, TeardownHooksSeeTheirOwnEngine) {
  struct Farewell : Component {
    // Points to a variable of the test, since the component is gone when the result is checked.
    Engine** seen = nullptr;
    void OnDestroy() override { *seen = Engine::Current(); }
  };
  Engine* seen = nullptr;
  auto* first = new Engine();
  first->CreateObject("f")->AddComponent<Farewell>()->seen = &seen;
  // Made before the first is deleted, so the first is not current when its teardown begins and has
  // to become so for its hooks.
  Engine second;
  delete first;
  EXPECT_EQ(seen, first);
  EXPECT_EQ(Engine::Current(), &second);  // the newer engine stays current
}

TEST_F(EngineLoop, StaticAccessorsFollowTheCurrentEngine) {
  engine.RunFrame(0.5f);
  {
    Engine other;
    EXPECT_EQ(Engine::Current(), &other);
    EXPECT_EQ(Time::FrameCount(), 0);
    engine.RunFrame(0.5f);  // running a frame makes it current again
    EXPECT_EQ(Engine::Current(), &engine);
    // One frame before this block and one inside it; the other engine's count of 0 is no longer
    // seen.
    EXPECT_EQ(Time::FrameCount(), 2);
  }
  EXPECT_EQ(Engine::Current(), &engine);
}
