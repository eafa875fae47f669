/*
 * Checks when the engine calls each component hook, and which components type lookups return.
 * Recorders append "name:Hook" strings to a shared list, and most tests clear that list, make one
 * change, run a frame and compare the whole list, so a missing, extra or misplaced call fails.
 * Some hooks fire inside the call that causes them, such as Create, Enable and Disable, while
 * Start waits for the next frame and Destroy for the end of one. Where the list is cleared
 * therefore decides what a test proves.
 */
#include <gtest/gtest.h>

#include <functional>

#include "tests/engine/EngineFixture.h"

using namespace engine;
using namespace enginetest;

namespace {

using ComponentHooks = EngineTest;

// Remembers what a field held when OnCreate ran.
struct Configured : Component {
  int value = 0;
  // Stays -1 until OnCreate has run, which tells "not created yet" from "created with the default
  // value 0".
  int valueAtCreate = -1;
  void OnCreate() override { valueAtCreate = value; }
};

// Adds a recorder to its object during its first update.
struct Spawner : Recorder {
  using Recorder::Recorder;
  // Must be set before the first update, which hands it to the new recorder.
  Calls* target = nullptr;
  bool spawned = false;
  void OnUpdate() override {
    Recorder::OnUpdate();
    // Without this guard every frame would add another recorder.
    if (spawned) return;
    spawned = true;
    // Runs while the engine is walking its components for Update, so the list grows in the middle
    // of that walk.
    Owner()->AddComponent<Recorder>(target, "new");
  }
};

// Hears only the one hook it has.
struct UpdateOnly : Component {
  // Used without a null check, so it has to be set before a frame runs; LateOnly has the same
  // rule.
  Calls* calls = nullptr;
  void OnUpdate() override { calls->push_back("update:Update"); }
};
struct LateOnly : Component {
  Calls* calls = nullptr;
  void OnLateUpdate() override { calls->push_back("late:LateUpdate"); }
};
struct NoHooks : Component {};

// A small family for lookups by type: a base, a kind of it, and an interface
// only the kind has (not a component itself).
struct Shape : Component {};
struct Round : Shape {};
struct Rolls {
  virtual ~Rolls() = default;
};
// Component and Rolls are separate bases, so a Rolls pointer to a wheel may differ in address from
// its Component pointer. A lookup has to convert through the real type and cannot just relabel the
// pointer.
struct Wheel : Round, Rolls {};

}  // namespace

TEST_F(ComponentHooks, EachHookReachesTheComponentsThatHaveItThroughChanges) {
  // Components with some hooks or none among ones with all: once the frame knows
  // who has nothing to do in a hook, switching off and on, a destroy (everyone
  // after it moves up the list) and a late addition still reach exactly the
  // components that have each hook, in the order they were made.
  auto* a = AddRecorder(engine.CreateObject("a"), "a");
  engine.CreateObject("none")->AddComponent<NoHooks>();
  auto* update = engine.CreateObject("update")->AddComponent<UpdateOnly>();
  update->calls = &calls;
  engine.CreateObject("late")->AddComponent<LateOnly>()->calls = &calls;
  auto* b = AddRecorder(engine.CreateObject("b"), "b");
  // Frames of kFrame do not line up with physics steps, so FixedUpdate would turn up in some
  // frames and not in others and spoil the fixed lists below.
  a->recordFixed = b->recordFixed = false;
  // The first frame brings the Start calls; by the end of the second every component is started
  // and the frame has settled.
  engine.RunFrame(kFrame);
  engine.RunFrame(kFrame);

  struct Step {
    const char* what;
    std::function<void()> change;
    Calls want;
  };
  // Declared outside the table because the last step's lambda fills it by reference when it runs.
  Recorder* c = nullptr;
  const Step steps[] = {
      {"nothing changed",
       [] {},
       {"a:Update", "update:Update", "b:Update", "a:LateUpdate", "late:LateUpdate", "b:LateUpdate", "a:PostRender",
        "b:PostRender"}},
      {"the first destroyed", [&] { engine.Destroy(a->Owner()); },
       {"a:Update", "update:Update", "b:Update", "a:LateUpdate", "late:LateUpdate", "b:LateUpdate", "a:PostRender",
        "b:PostRender", "a:Disable", "a:Destroy"}},
      {"after the destroy", [] {},
       {"update:Update", "b:Update", "late:LateUpdate", "b:LateUpdate", "b:PostRender"}},
      {"one switched off", [&] { update->SetEnabled(false); },
       {"b:Update", "late:LateUpdate", "b:LateUpdate", "b:PostRender"}},
      {"switched on again", [&] { update->SetEnabled(true); },
       {"update:Update", "b:Update", "late:LateUpdate", "b:LateUpdate", "b:PostRender"}},
      {"one added",
       [&] {
         c = AddRecorder(engine.CreateObject("c"), "c");
         c->recordFixed = false;
       },
       {"c:Create", "c:Enable", "c:Start", "update:Update", "b:Update", "c:Update", "late:LateUpdate", "b:LateUpdate",
        "c:LateUpdate", "b:PostRender", "c:PostRender"}},
  };
  // The steps build on each other: each starts from the state the previous one left, so they
  // cannot be reordered or run alone.
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    calls.clear();
    // Comes after the clear, so hooks fired by the change itself count too: "c:Create" and
    // "c:Enable" come from here, "c:Start" from the frame. Switching `update` off or on adds
    // nothing by itself, as it has no such hooks.
    step.change();
    engine.RunFrame(kFrame);
    EXPECT_EQ(calls, step.want);
  }
}

TEST_F(ComponentHooks, HooksRunInTheFrameOrder) {
  auto* o = engine.CreateObject("o");
  AddRecorder(o, "a");
  AddRecorder(engine.CreateObject("other"), "b");
  // No frame has run yet: Create and Enable come straight from adding the component, one component
  // after the other.
  EXPECT_EQ(calls, (Calls{"a:Create", "a:Enable", "b:Create", "b:Enable"}));

  // A frame of exactly one physics step: started components only hear fixed
  // updates from the next frame on.
  calls.clear();
  engine.RunFrame(0.02f);
  EXPECT_EQ(calls, (Calls{"a:Start", "b:Start", "a:Update", "b:Update", "a:LateUpdate", "b:LateUpdate",
                          "a:PostRender", "b:PostRender"}));

  calls.clear();
  engine.RunFrame(0.02f);
  EXPECT_EQ(calls, (Calls{"a:FixedUpdate", "b:FixedUpdate", "a:Update", "b:Update", "a:LateUpdate", "b:LateUpdate",
                          "a:PostRender", "b:PostRender"}));

  calls.clear();
  engine.Destroy(o);
  // Half a physics step, so no FixedUpdate appears. The destroyed object still gets its full
  // frame, and Disable and Destroy follow after the last PostRender.
  engine.RunFrame(0.01f);
  EXPECT_EQ(calls, (Calls{"a:Update", "b:Update", "a:LateUpdate", "b:LateUpdate", "a:PostRender", "b:PostRender",
                          "a:Disable", "a:Destroy"}));
}

// Time left over from a frame carries on to the next: 60 frames of 1/60 s make 1 s, or 50 steps of
// 0.02 s, though no single frame is long enough for one. The 1 s hitch is cut to 0.25 s, which
// holds 12 whole steps.
TEST_F(ComponentHooks, FixedUpdateRunsPerFiftyHertzStep) {
  struct Case {
    int frames;
    float dt;
    int wantSteps;
  } cases[] = {
      {60, 1.0f / 60.0f, 50},
      {120, 1.0f / 60.0f, 100},
      {30, 1.0f / 30.0f, 50},
      {10, 0.04f, 20},
      {25, 0.02f, 25},
      {1, 0.01f, 0},
      {1, 1.0f, 12},  // a long hitch runs at most a quarter second of physics
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.frames);
    SCOPED_TRACE(c.dt);
    // Declared before the engine so that it outlives it; the recorder may still write to it while
    // the engine is torn down.
    Calls local;
    // A fresh engine for each case keeps leftover physics time from one case out of the next.
    Engine e;
    e.CreateObject("o")->AddComponent<Recorder>(&local, "r");
    e.RunFrame(0);  // start it without a physics step
    for (int i = 0; i < c.frames; ++i) e.RunFrame(c.dt);
    EXPECT_EQ(CountOf(local, "r:FixedUpdate"), c.wantSteps);
  }
}

TEST_F(ComponentHooks, PauseReachesEveryComponentOnce) {
  AddRecorder(engine.CreateObject("a"), "a");
  AddRecorder(engine.CreateObject("b"), "b");
  engine.RunFrame(kFrame);
  calls.clear();
  engine.SetPaused(true);
  // Repeating the current state must not call the hooks again; the same goes for resuming below.
  engine.SetPaused(true);
  EXPECT_TRUE(engine.Paused());
  EXPECT_EQ(calls, (Calls{"a:Pause", "b:Pause"}));
  calls.clear();
  engine.SetPaused(false);
  engine.SetPaused(false);
  EXPECT_FALSE(engine.Paused());
  EXPECT_EQ(calls, (Calls{"a:Resume", "b:Resume"}));
}

TEST_F(ComponentHooks, BuildScopeLetsFieldsBeSetBeforeCreate) {
  Configured* inside = nullptr;
  {
    Engine::BuildScope scope(engine);
    inside = engine.CreateObject("built")->AddComponent<Configured>();
    inside->value = 7;
    // The component exists and its field is set, but OnCreate is held back until the scope closes.
    EXPECT_EQ(inside->valueAtCreate, -1);
  }
  EXPECT_EQ(inside->valueAtCreate, 7);

  // Outside a scope OnCreate runs inside AddComponent.
  auto* outside = engine.CreateObject("plain")->AddComponent<Configured>();
  outside->value = 7;
  // The 7 came too late: OnCreate had already seen the default 0.
  EXPECT_EQ(outside->valueAtCreate, 0);
}

TEST_F(ComponentHooks, NestedBuildScopesCreateWhenTheOuterCloses) {
  {
    Engine::BuildScope outer(engine);
    AddRecorder(engine.CreateObject("a"), "a");
    {
      Engine::BuildScope inner(engine);
      AddRecorder(engine.CreateObject("b"), "b");
    }
    // Closing the inner scope creates nothing, not even what was made inside it; the outer scope
    // then creates both in the order they were added.
    EXPECT_TRUE(calls.empty());
  }
  EXPECT_EQ(calls, (Calls{"a:Create", "a:Enable", "b:Create", "b:Enable"}));
}

TEST_F(ComponentHooks, ComponentMadeDuringUpdateStartsNextFrame) {
  auto* s = engine.CreateObject("s")->AddComponent<Spawner>(&calls, "s");
  s->target = &calls;
  engine.RunFrame(kFrame);
  // The new recorder joins during Update yet gets neither Update nor LateUpdate in this frame,
  // only the two hooks that adding it fires.
  EXPECT_EQ(Only(calls, "new:"), (Calls{"new:Create", "new:Enable"}));
  calls.clear();
  engine.RunFrame(kFrame);
  EXPECT_EQ(Only(calls, "new:"), (Calls{"new:Start", "new:Update", "new:LateUpdate", "new:PostRender"}));
}

TEST_F(ComponentHooks, InactiveObjectHearsNothingUntilFirstActivated) {
  auto* parent = engine.CreateObject("parent");
  auto* o = engine.CreateObject("o");
  o->SetParent(parent);
  parent->SetActive(false);
  // The object's own switch is on, but its parent is off, so not even Create runs.
  AddRecorder(o, "r")->recordFixed = false;
  Frames(3);
  EXPECT_TRUE(calls.empty());

  parent->SetActive(true);
  // Checked before any frame: activating the parent creates and enables the child's component at
  // once, and Start is left to the next frame.
  EXPECT_EQ(calls, (Calls{"r:Create", "r:Enable"}));
  calls.clear();
  engine.RunFrame(kFrame);
  EXPECT_EQ(calls, (Calls{"r:Start", "r:Update", "r:LateUpdate", "r:PostRender"}));

  // Switching off and on again: no second Create or Start.
  calls.clear();
  o->SetActive(false);
  engine.RunFrame(kFrame);
  o->SetActive(true);
  engine.RunFrame(kFrame);
  EXPECT_EQ(calls, (Calls{"r:Disable", "r:Enable", "r:Update", "r:LateUpdate", "r:PostRender"}));
}

TEST_F(ComponentHooks, ReparentingUnderAnInactiveParentSwitchesOff) {
  auto* off = engine.CreateObject("off");
  off->SetActive(false);
  auto* o = engine.CreateObject("o");
  AddRecorder(o, "r")->recordFixed = false;
  engine.RunFrame(kFrame);
  calls.clear();
  o->SetParent(off);
  EXPECT_FALSE(o->ActiveInHierarchy());
  EXPECT_EQ(calls, (Calls{"r:Disable"}));
  engine.RunFrame(kFrame);
  o->SetParent(nullptr);
  engine.RunFrame(kFrame);
  // The list was not cleared after the first check, so it also proves that the frame spent under
  // the inactive parent added nothing.
  EXPECT_EQ(calls, (Calls{"r:Disable", "r:Enable", "r:Update", "r:LateUpdate", "r:PostRender"}));
}

TEST_F(ComponentHooks, NeverActivatedObjectIsDestroyedSilently) {
  auto* o = engine.CreateObject("o");
  o->SetActive(false);
  AddRecorder(o, "r");
  engine.Destroy(o);
  engine.RunFrame(kFrame);
  // A component that never had Create gets no Disable or Destroy either.
  EXPECT_TRUE(calls.empty());
}

TEST_F(ComponentHooks, DisabledComponentIsCreatedButNotStarted) {
  Recorder* r = nullptr;
  {
    Engine::BuildScope scope(engine);
    r = AddRecorder(engine.CreateObject("o"), "r");
    // Switched off before the scope closes, so Create finds it already disabled. Create depends
    // only on the object being active; Enable and Start wait for the component's own switch.
    r->SetEnabled(false);
  }
  engine.RunFrame(kFrame);
  EXPECT_EQ(calls, (Calls{"r:Create"}));
  EXPECT_FALSE(r->IsActiveAndEnabled());
  calls.clear();
  r->SetEnabled(true);
  engine.RunFrame(kFrame);
  EXPECT_EQ(calls, (Calls{"r:Enable", "r:Start", "r:Update", "r:LateUpdate", "r:PostRender"}));
  calls.clear();
  r->SetEnabled(false);
  engine.RunFrame(kFrame);
  EXPECT_EQ(calls, (Calls{"r:Disable"}));
}

TEST_F(ComponentHooks, FindObjectsOfTypeSeesActiveAndEnabledOnly) {
  auto* a = AddRecorder(engine.CreateObject("a"), "a");
  auto* b = AddRecorder(engine.CreateObject("b"), "b");
  auto* c = AddRecorder(engine.CreateObject("c"), "c");
  // Two ways to drop out of a lookup: `b` is switched off itself, `c` through its object. Passing
  // true brings both back.
  b->SetEnabled(false);
  c->Owner()->SetActive(false);
  EXPECT_EQ(engine.FindObjectsOfType<Recorder>(), (std::vector<Recorder*>{a}));
  EXPECT_EQ(engine.FindObjectsOfType<Recorder>(true), (std::vector<Recorder*>{a, b, c}));
  EXPECT_EQ(engine.FindObjectOfType<Recorder>(), a);
  EXPECT_EQ(engine.FindObjectOfType<Spawner>(), nullptr);
  // The object has no children, so finding `c` below shows that the search begins with the object
  // itself.
  EXPECT_EQ(c->Owner()->GetComponentInChildren<Recorder>(), nullptr);
  EXPECT_EQ(c->Owner()->GetComponentInChildren<Recorder>(true), c);
}

TEST_F(ComponentHooks, LookupsByTypeFindEveryKindOfItAcrossChanges) {
  // Each lookup's answer is kept per type until something changes; a kind of a
  // type counts as that type, an interface is found through its component.
  Shape* shape = engine.CreateObject("shape")->AddComponent<Shape>();
  Round* round = engine.CreateObject("round")->AddComponent<Round>();
  Wheel* wheel = engine.CreateObject("wheel")->AddComponent<Wheel>();
  // Asks for each type again after every change, so an answer kept from before the change would
  // show up as a wrong list. Results are expected in the order the components were made.
  auto check = [&](const char* when, std::vector<Shape*> shapes, std::vector<Round*> rounds,
                   std::vector<Rolls*> rolls) {
    SCOPED_TRACE(when);
    EXPECT_EQ(engine.FindObjectsOfType<Shape>(), shapes);
    EXPECT_EQ(engine.FindObjectsOfType<Round>(), rounds);
    EXPECT_EQ(engine.FindObjectsOfType<Rolls>(), rolls);
    // Wheel is the only type here with Rolls, so both lookups must agree in number.
    EXPECT_EQ(engine.FindObjectsOfType<Wheel>().size(), rolls.size());
  };
  check("as made", {shape, round, wheel}, {round, wheel}, {wheel});
  round->SetEnabled(false);
  check("one switched off", {shape, wheel}, {wheel}, {wheel});
  EXPECT_EQ(engine.FindObjectsOfType<Round>(true), (std::vector<Round*>{round, wheel}));
  Wheel* second = engine.CreateObject("second")->AddComponent<Wheel>();
  check("one more", {shape, wheel, second}, {wheel, second}, {wheel, second});
  engine.Destroy(wheel->Owner());
  // The destroy takes effect at the end of this frame. `wheel` dangles from here on, and the last
  // check names only `shape` and `second`; `round` is still switched off.
  engine.RunFrame(kFrame);
  check("one gone", {shape, second}, {second}, {second});
}
