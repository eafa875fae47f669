/*
 * Checks when the engine resumes coroutine routines that belong to a component, and what ends them
 * early: a stop call, destruction, a switched-off object or engine teardown. The routine bodies
 * append tagged entries to the same call list that holds the component's lifecycle calls, so a
 * test can compare the order of both. Tests start a routine, run whole frames, then read that
 * list, the handle and a counter of freed coroutine frames. StartRoutine runs the first step at
 * once, so entries made before the first wait come ahead of anything the next frame records.
 */
#include <gtest/gtest.h>

#include "engine/Scene.h"
#include "engine/Time.h"
#include "tests/engine/EngineFixture.h"

using namespace engine;
using namespace enginetest;

namespace {

using Routines = EngineTest;

// Counts how many routine frames were freed (a local of the routine).
struct Probe {
  // Points at a counter in the test, which has to outlive the routine holding this probe.
  int* freed;
  // Runs when the coroutine frame is destroyed, even while the body is suspended at a wait, so an
  // endless routine is counted once as well.
  ~Probe() { ++*freed; }
};

// A recorder with routine bodies to pick from. Entries get the tag in front: with tag "r", the
// text "next0" is listed as "r:next0".
struct Scripted : Recorder {
  // Tests compare the whole call list with an exact order, so fixed-step calls are kept out of it.
  Scripted(Calls* calls, std::string tag) : Recorder(calls, std::move(tag)) { recordFixed = false; }
  bool flag = false;
  // Stays -1 until Seconds gets past its wait, which lets a test tell "not yet" from a real frame
  // number.
  long long resumedAt = -1;
  // Assigned by the test from the result of StartRoutine, so it is still empty while the first
  // step runs; a body may rely on it only after its first wait.
  RoutineHandle self;
  RoutineHandle inner;

  // Makes n waits and so runs in n + 1 steps. With n = 2, "next0" comes at the start, "next1" in
  // the first frame and "done" in the second.
  Routine NextFrames(int n) {
    for (int i = 0; i < n; ++i) {
      Add("next" + std::to_string(i));
      co_await Wait::NextFrame();
    }
    Add("done");
  }
  Routine EndOfFrames(int n) {
    for (int i = 0; i < n; ++i) {
      Add("end" + std::to_string(i));
      co_await Wait::EndOfFrame();
    }
    Add("done");
  }
  Routine Seconds(double s) {
    Add("wait");
    co_await Wait::Seconds(s);
    resumedAt = GetEngine().FrameCount();
    Add("seconds");
  }
  Routine UntilFlag() {
    Add("wait");
    // The condition reads a member through this, so the engine must drop it together with the
    // component.
    co_await Wait::Until([this] { return flag; });
    Add("flag");
  }
  // Takes the pointer by value, so the coroutine frame itself keeps the operation alive until the
  // routine ends.
  Routine UntilOpDone(std::shared_ptr<AsyncOperation> op) {
    co_await Wait::UntilDone(op);
    Add("op done");
  }
  Routine Forever(int* freed) {
    Probe probe{freed};
    for (;;) {
      Add("tick");
      co_await Wait::NextFrame();
    }
  }
  // The first tick falls inside StartRoutine, before self is assigned, so stopAt must be at least
  // 1. finishRightAway selects what follows the stop: returning at once, or running on into
  // another wait that must not be resumed.
  Routine StopsItself(int stopAt, bool finishRightAway) {
    for (int i = 0;; ++i) {
      Add("tick");
      if (i == stopAt) {
        // The body is still executing here, so its frame cannot be freed yet; "stopped" in the
        // list proves that the step runs on.
        StopRoutine(self);
        Add("stopped");
        if (finishRightAway) co_return;
      }
      co_await Wait::NextFrame();
    }
  }
  Routine Outer() {
    Add("outer begins");
    // Runs the first step of the inner routine nested in this one, so "next0" lands between the
    // two outer entries.
    inner = StartRoutine(NextFrames(2));
    Add("outer started inner");
    co_await Wait::Until([this] { return !IsRoutineRunning(inner); });
    Add("outer done");
  }
  Routine DestroysItself() {
    co_await Wait::NextFrame();  // destroy from inside a frame
    Add("tick");
    // Passed as a Component, so only this component is destroyed and not the object it sits on.
    // The step continues up to the next wait.
    GetEngine().Destroy(static_cast<Component*>(this));
    co_await Wait::NextFrame();
    Add("after destroy");
  }
};

// Starts a routine during one chosen frame's update.
struct LateStarter : Scripted {
  using Scripted::Scripted;
  // Number of the frame whose update starts the routine.
  long long startFrame = 0;
  double seconds = 0;
  void OnUpdate() override {
    if (GetEngine().FrameCount() == startFrame) StartRoutine(Seconds(seconds));
  }
};

}  // namespace

TEST_F(Routines, FirstStepRunsAtOnceThenEachNextFrameAfterUpdate) {
  auto* s = engine.CreateObject("o")->AddComponent<Scripted>(&calls, "r");
  // Drops what creating the component recorded, leaving only entries made by the routine.
  calls.clear();
  RoutineHandle h = s->StartRoutine(s->NextFrames(2));
  EXPECT_TRUE(h);
  EXPECT_EQ(calls, (Calls{"r:next0"}));
  EXPECT_TRUE(s->IsRoutineRunning(h));
  calls.clear();
  engine.RunFrame(kFrame);
  // The first step ran before the component had its Start call; later steps come between Update
  // and LateUpdate.
  EXPECT_EQ(calls, (Calls{"r:Start", "r:Update", "r:next1", "r:LateUpdate", "r:PostRender"}));
  calls.clear();
  engine.RunFrame(kFrame);
  EXPECT_EQ(calls, (Calls{"r:Update", "r:done", "r:LateUpdate", "r:PostRender"}));
  EXPECT_FALSE(s->IsRoutineRunning(h));
}

TEST_F(Routines, EndOfFrameResumesAfterPostRenderOfTheSameFrame) {
  auto* s = engine.CreateObject("o")->AddComponent<Scripted>(&calls, "r");
  // Gets the one-time Start call out of the way, so the lists below hold only what repeats.
  engine.RunFrame(kFrame);
  calls.clear();
  s->StartRoutine(s->EndOfFrames(2));
  engine.RunFrame(kFrame);
  // "end0" was written by StartRoutine before the frame began, and "end1" closes that same frame.
  EXPECT_EQ(calls, (Calls{"r:end0", "r:Update", "r:LateUpdate", "r:PostRender", "r:end1"}));
  calls.clear();
  engine.RunFrame(kFrame);
  EXPECT_EQ(calls, (Calls{"r:Update", "r:LateUpdate", "r:PostRender", "r:done"}));
}

// The wait is measured in summed frame time, rounded up to whole frames, with at least one: 0.5 s
// at 1/60 s takes 30 frames, 0.1 s at 0.25 s takes one, and so does a wait of 0. In the 0.02 case,
// 0.01f lies slightly below 0.01, so two frames sum to just under 0.02; frame 2 is still expected,
// and a strict comparison in double would resume a frame late.
TEST_F(Routines, SecondsCountFrameTime) {
  struct Case {
    double seconds;
    float dt;
    long long wantFrame;
  } cases[] = {
      {0.5, 1.0f / 60.0f, 30}, {1.0, 1.0f / 30.0f, 30}, {0.0, 1.0f / 60.0f, 1},
      {0.1, 0.25f, 1},         {0.02, 0.01f, 2},        {2.0, 1.0f / 60.0f, 120},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seconds);
    // Declared before the engine so that it is destroyed after it; recorders may still write to
    // the list while the engine goes down.
    Calls local;
    // A new engine for each case restarts the frame count, which makes wantFrame count from 1.
    Engine e;
    auto* s = e.CreateObject("o")->AddComponent<Scripted>(&local, "r");
    s->StartRoutine(s->Seconds(c.seconds));
    // Stops one frame short, so the checks on both sides pin the exact frame.
    for (long long f = 1; f < c.wantFrame; ++f) e.RunFrame(c.dt);
    EXPECT_EQ(s->resumedAt, -1) << "resumed too early";
    e.RunFrame(c.dt);
    EXPECT_EQ(s->resumedAt, c.wantFrame);
  }
}

// The routine starts in the update of frame 10, whose own time does not count. Half a second is 30
// frames, so it resumes in frame 40 and is still waiting after 39.
TEST_F(Routines, SecondsStartedMidRunCountFromThatFrame) {
  auto* s = engine.CreateObject("o")->AddComponent<LateStarter>(&calls, "r");
  s->startFrame = 10;
  s->seconds = 0.5;
  Frames(39);
  EXPECT_EQ(s->resumedAt, -1);
  Frames(1);
  EXPECT_EQ(s->resumedAt, 40);
}

TEST_F(Routines, UntilResumesInTheFirstLaterFrameItHolds) {
  auto* s = engine.CreateObject("o")->AddComponent<Scripted>(&calls, "r");
  engine.RunFrame(kFrame);
  s->StartRoutine(s->UntilFlag());
  Frames(3);
  EXPECT_EQ(CountOf(calls, "r:flag"), 0);
  s->flag = true;
  calls.clear();
  engine.RunFrame(kFrame);
  EXPECT_EQ(calls, (Calls{"r:Update", "r:flag", "r:LateUpdate", "r:PostRender"}));

  // Already true when it starts: still waits for a later frame.
  calls.clear();
  s->StartRoutine(s->UntilFlag());
  EXPECT_EQ(calls, (Calls{"r:wait"}));
  engine.RunFrame(kFrame);
  EXPECT_EQ(CountOf(calls, "r:flag"), 1);
}

// The operation is owned by the routine alone: a wait that released it twice
// would be caught here by the sanitizers.
TEST_F(Routines, UntilDoneWaitsForAnOperationTheRoutineOwns) {
  auto* s = engine.CreateObject("o")->AddComponent<Scripted>(&calls, "r");
  auto op = std::make_shared<AsyncOperation>();
  std::weak_ptr<AsyncOperation> watch = op;
  // Moving the pointer in leaves the test without a strong reference.
  s->StartRoutine(s->UntilOpDone(std::move(op)));
  Frames(2);
  EXPECT_EQ(CountOf(calls, "r:op done"), 0);
  // The locked pointer is a temporary that is gone at the end of this statement, so it does not
  // disturb the expiry check below.
  watch.lock()->isDone = true;
  engine.RunFrame(kFrame);
  EXPECT_EQ(CountOf(calls, "r:op done"), 1);
  EXPECT_TRUE(watch.expired());
}

// After two frames the second routine has reached "next2". The next two bring "next3" and "next4",
// and the fifth frame brings "done", so the last stop call hits a finished routine.
TEST_F(Routines, StopRoutineByHandleStopsThatOneOnly) {
  auto* s = engine.CreateObject("o")->AddComponent<Scripted>(&calls, "r");
  int freed = 0;
  RoutineHandle a = s->StartRoutine(s->Forever(&freed));
  RoutineHandle b = s->StartRoutine(s->NextFrames(5));
  EXPECT_NE(a, b);
  Frames(2);
  s->StopRoutine(a);
  EXPECT_FALSE(s->IsRoutineRunning(a));
  EXPECT_TRUE(s->IsRoutineRunning(b));
  calls.clear();
  Frames(2);
  EXPECT_EQ(CountOf(calls, "r:tick"), 0);
  EXPECT_EQ(CountOf(calls, "r:next3"), 1);
  EXPECT_EQ(freed, 1);
  // Stopping again, an empty handle or a finished routine does nothing.
  s->StopRoutine(a);
  s->StopRoutine(RoutineHandle{});
  Frames(2);
  s->StopRoutine(b);
  EXPECT_EQ(CountOf(calls, "r:done"), 1);
}

TEST_F(Routines, StopAllRoutinesStopsEveryOneOfTheComponent) {
  auto* s = engine.CreateObject("o")->AddComponent<Scripted>(&calls, "r");
  auto* other = engine.CreateObject("p")->AddComponent<Scripted>(&calls, "q");
  int freed = 0;
  s->StartRoutine(s->Forever(&freed));
  s->StartRoutine(s->Forever(&freed));
  other->StartRoutine(other->NextFrames(3));
  s->StopAllRoutines();
  // Removes the ticks from the start of the routines, so that any later tick would be an error.
  calls.clear();
  Frames(2);
  EXPECT_EQ(CountOf(calls, "r:tick"), 0);
  EXPECT_EQ(CountOf(calls, "q:next2"), 1);
  EXPECT_EQ(freed, 2);
}

// Covers destroying only the component and destroying its whole object. Only the endless routine
// carries a probe, hence one freed frame, while the scheduler's count of 0 shows that the waiting
// one is gone too.
TEST_F(Routines, RoutineDiesWithItsComponent) {
  for (bool wholeObject : {false, true}) {
    SCOPED_TRACE(wholeObject);
    auto* s = engine.CreateObject("o")->AddComponent<Scripted>(&calls, "r");
    int freed = 0;
    s->StartRoutine(s->Forever(&freed));
    s->StartRoutine(s->UntilFlag());  // its condition reads the dead component
    engine.RunFrame(kFrame);
    if (wholeObject)
      engine.Destroy(s->Owner());
    else
      engine.Destroy(static_cast<Component*>(s));
    // Destruction takes effect at the end of this frame, in which the routine may still tick; the
    // list is cleared only afterwards.
    engine.RunFrame(kFrame);
    calls.clear();
    Frames(3);
    EXPECT_EQ(CountOf(calls, "r:tick"), 0);
    EXPECT_EQ(freed, 1);
    EXPECT_EQ(engine.Routines().Count(), 0);
  }
}

TEST_F(Routines, RoutineDiesWhenItsObjectIsSwitchedOff) {
  auto* parent = engine.CreateObject("parent");
  auto* o = engine.CreateObject("o");
  o->SetParent(parent);
  auto* s = o->AddComponent<Scripted>(&calls, "r");
  int freed = 0;
  RoutineHandle h = s->StartRoutine(s->Forever(&freed));
  engine.RunFrame(kFrame);
  // Switching off a parent is enough, and the routine ends during the call, without a frame being
  // run. Switching it on again does not bring the routine back.
  parent->SetActive(false);
  EXPECT_FALSE(s->IsRoutineRunning(h));
  parent->SetActive(true);
  calls.clear();
  Frames(3);
  EXPECT_EQ(CountOf(calls, "r:tick"), 0);
  EXPECT_EQ(freed, 1);

  // Disabling only the component keeps its routines.
  h = s->StartRoutine(s->Forever(&freed));
  s->SetEnabled(false);
  Frames(2);
  EXPECT_TRUE(s->IsRoutineRunning(h));
  // One tick from the start and one from each of the two frames.
  EXPECT_EQ(CountOf(calls, "r:tick"), 3);
  s->StopAllRoutines();
  EXPECT_EQ(freed, 2);
}

TEST_F(Routines, InactiveObjectCannotStartRoutines) {
  auto* s = engine.CreateObject("o")->AddComponent<Scripted>(&calls, "r");
  s->Owner()->SetActive(false);
  calls.clear();
  RoutineHandle h = s->StartRoutine(s->NextFrames(3));
  EXPECT_FALSE(h);
  // Calling NextFrames only creates the coroutine; its body waits for the scheduler. A refused
  // start therefore records nothing, not even "next0".
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(engine.Routines().Count(), 0);
}

TEST_F(Routines, RoutineThatStopsItselfIsSafe) {
  for (bool finishRightAway : {false, true}) {
    SCOPED_TRACE(finishRightAway);
    auto* s = engine.CreateObject("o")->AddComponent<Scripted>(&calls, "r");
    calls.clear();
    // Ticks come at the start, in frame 1 and in frame 2, where i equals 2 and the routine stops
    // itself. The three frames left over would reveal an unwanted resume.
    s->self = s->StartRoutine(s->StopsItself(2, finishRightAway));
    Frames(5);
    EXPECT_EQ(CountOf(calls, "r:tick"), 3);
    EXPECT_EQ(CountOf(calls, "r:stopped"), 1);
    EXPECT_FALSE(s->IsRoutineRunning(s->self));
    engine.Destroy(s->Owner());
    engine.RunFrame(kFrame);
  }
  EXPECT_EQ(engine.Routines().Count(), 0);
}

TEST_F(Routines, RoutineThatDestroysItsComponentEndsAfterTheFrame) {
  auto* s = engine.CreateObject("o")->AddComponent<Scripted>(&calls, "r");
  engine.RunFrame(kFrame);
  s->StartRoutine(s->DestroysItself());
  Frames(3);
  EXPECT_EQ(CountOf(calls, "r:tick"), 1);
  EXPECT_EQ(CountOf(calls, "r:Destroy"), 1);
  // The routine had reached its second wait when the component was removed at the frame's end, so
  // the rest of the body is not run.
  EXPECT_EQ(CountOf(calls, "r:after destroy"), 0);
}

TEST_F(Routines, RoutinesStartedFromRoutinesRunTheirOwnWay) {
  auto* s = engine.CreateObject("o")->AddComponent<Scripted>(&calls, "r");
  engine.RunFrame(kFrame);
  calls.clear();
  s->StartRoutine(s->Outer());
  EXPECT_EQ(calls, (Calls{"r:outer begins", "r:next0", "r:outer started inner"}));
  calls.clear();
  // The inner routine finishes in the second frame, but the outer one sees that only when its
  // condition is polled in the third.
  Frames(3);
  EXPECT_EQ(Only(calls, "r:next1").size(), 1u);
  EXPECT_EQ(calls, (Calls{"r:Update", "r:next1", "r:LateUpdate", "r:PostRender",  //
                          "r:Update", "r:done", "r:LateUpdate", "r:PostRender",   //
                          "r:Update", "r:outer done", "r:LateUpdate", "r:PostRender"}));
}

TEST_F(Routines, RoutineStartedDuringTheUpdatePhaseWaitsForTheNextFrame) {
  // Outer resumes in the update phase and starts a routine there; the new one
  // must not be resumed again in the same phase.
  struct Chain : Scripted {
    using Scripted::Scripted;
    Routine Starter() {
      co_await Wait::NextFrame();
      StartRoutine(NextFrames(3));
    }
  };
  auto* s = engine.CreateObject("o")->AddComponent<Chain>(&calls, "r");
  s->StartRoutine(s->Starter());
  engine.RunFrame(kFrame);
  EXPECT_EQ(CountOf(calls, "r:next0"), 1);
  EXPECT_EQ(CountOf(calls, "r:next1"), 0);
  engine.RunFrame(kFrame);
  EXPECT_EQ(CountOf(calls, "r:next1"), 1);
}

TEST_F(Routines, RoutineLocalThatStopsAnotherOnTeardownIsSafe) {
  // Freeing a routine's frame runs its locals' destructors, which may stop other
  // routines while the scheduler is still sweeping.
  struct StopOnExit {
    // Must still be alive when the coroutine frame is freed, at engine teardown too, because the
    // destructor calls through it.
    Component* owner;
    RoutineHandle other;
    ~StopOnExit() { owner->StopRoutine(other); }
  };
  struct Linked : Scripted {
    using Scripted::Scripted;
    Routine Guarded(RoutineHandle other, int* freed) {
      // Locals are destroyed in reverse order: the probe counts first, then the guard stops the
      // other routine.
      StopOnExit guard{this, other};
      Probe probe{freed};
      for (;;) co_await Wait::NextFrame();
    }
  };
  for (bool atTeardown : {false, true}) {
    SCOPED_TRACE(atTeardown);
    // Lives outside the inner block so that it can be read after the engine is destroyed.
    int freed = 0;
    {
      Calls local;
      Engine e;
      auto* s = e.CreateObject("o")->AddComponent<Linked>(&local, "r");
      RoutineHandle a = s->StartRoutine(s->Forever(&freed));
      RoutineHandle b = s->StartRoutine(s->Forever(&freed));
      // The guards point at routines that started earlier, so by the time a guard runs during a
      // sweep its target may already be gone.
      RoutineHandle g = s->StartRoutine(s->Guarded(b, &freed));
      RoutineHandle g2 = s->StartRoutine(s->Guarded(a, &freed));
      e.RunFrame(kFrame);
      if (!atTeardown) {
        // Frees the guarded routine, whose guard then stops b, giving two. The other pair stays
        // and is freed by the call below, giving four.
        s->StopRoutine(g);
        EXPECT_FALSE(s->IsRoutineRunning(b));
        EXPECT_TRUE(s->IsRoutineRunning(a));
        EXPECT_EQ(freed, 2);  // the guarded routine and the one it stopped
        s->StopAllRoutines();
        EXPECT_FALSE(s->IsRoutineRunning(g2));
        EXPECT_EQ(freed, 4);
      }
    }
    EXPECT_EQ(freed, 4);
  }
}

TEST_F(Routines, EngineTimeAndFrameMatchWhatRoutinesSee) {
  Frames(30);
  // Thirty frames give 30, so the first frame has number 1; the frame numbers expected in the
  // timing tests rest on this.
  EXPECT_EQ(Time::FrameCount(), 30);
  EXPECT_NEAR(Time::Now(), 0.5, 1e-6);
  EXPECT_FLOAT_EQ(Time::DeltaTime(), kFrame);
}
