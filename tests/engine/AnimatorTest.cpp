// Animators: controllers and clips read from files, triggers, flags, clip ends,
// easing on keys, keys from the current value, clip events and refused files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TempPath.h"
#include "engine/Log.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "tests/engine/EngineFixture.h"

using namespace engine;
using namespace enginetest;

namespace {

// Puts a test file under the unique temp path for the name and returns that path. The stream is a
// temporary, so it is flushed and closed before the return and a loader can read the file at once.
// It makes no folders: for a name such as "anim/button.json" the caller must have created the
// folder first.
std::string Write(const std::string& name, const std::string& text) {
  std::string path = UniqueTempPath(name);
  std::ofstream(path) << text;
  return path;
}

// A button that pops in on "Go" (scale from its current value, ease out),
// fades while the flag "Faded" is set, and says "Popped" halfway.
const char* kPopClip = R"({
  "tracks": [
    {"property": "scale", "keys": [{"t": 0, "v": "current"}, {"t": 0.2, "v": 1.5, "ease": "outQuad"}, {"t": 0.4, "v": 1}]},
    {"target": "Icon", "property": "color", "keys": [{"t": 0, "v": "#ff0000"}, {"t": 0.4, "v": [1, 1, 1, 1]}]}
  ],
  "events": [{"t": 0.2, "name": "Popped"}]
})";

// "Pop" names its clip by a path relative to this file, while "Faded" and "Back" hold theirs
// inline, so one load covers both forms. "Go" drives a transition in the main states and in the
// layer. No transition uses "Spare", which lets a test see a trigger that stays set. "Tilted" has
// no way out, so its pose can be checked after the main states have moved on.
const char* kController = R"({
  "triggers": ["Go", "Spare"],
  "bools": {"Faded": false},
  "start": "Idle",
  "states": {
    "Idle": null,
    "Pop": "clips/pop.json",
    "Faded": {"tracks": [{"property": "alpha", "keys": [{"t": 0, "v": "current"}, {"t": 0.5, "v": 0.25}]}]},
    "Back": {"length": 0.5, "tracks": [{"property": "alpha", "keys": [{"t": 0, "v": "current"}, {"t": 0.5, "v": 1}]}]}
  },
  "transitions": [
    {"from": "*", "to": "Pop", "trigger": "Go"},
    {"from": "Pop", "to": "Idle", "atEnd": true},
    {"from": "Idle", "to": "Faded", "when": {"Faded": true}},
    {"from": "Faded", "to": "Back", "when": {"Faded": false}},
    {"from": "Back", "to": "Idle", "atEnd": true}
  ],
  "layers": [{
    "name": "Tilt",
    "start": "Level",
    "states": {"Level": null,
               "Tilted": {"tracks": [{"target": "Icon", "property": "rotation", "keys": [{"t": 0, "v": 0}, {"t": 0.1, "v": 10}]}]}},
    "transitions": [{"from": "Level", "to": "Tilted", "trigger": "Go"}]
  }]
})";

// Builds a Button with an Icon child, so tracks without a target drive the Button and those naming
// "Icon" drive the child. `events` keeps the clip events in the order they fire.
struct Animated : EngineTest {
  RectTransform* rect = nullptr;
  UIImage* icon = nullptr;
  Animator* anim = nullptr;
  std::vector<std::string> events;
  void SetUp() override {
    std::filesystem::create_directories(UniqueTempPath("anim/clips"));
    Write("anim/clips/pop.json", kPopClip);
    std::string path = Write("anim/button.json", kController);
    SceneObject* canvas = engine.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    SceneObject* b = engine.CreateObject("Button");
    b->SetParent(canvas, false);
    rect = b->AddComponent<RectTransform>();
    SceneObject* i = engine.CreateObject("Icon");
    i->SetParent(b, false);
    i->AddComponent<RectTransform>();
    icon = i->AddComponent<UIImage>();
    anim = b->AddComponent<Animator>();
    // A failed load is fatal here, and googletest then skips the test body.
    ASSERT_TRUE(anim->Load(path));
    anim->ClipEvent.Add([this](const std::string& n) { events.push_back(n); });
  }
  // Rounds to the nearest frame because the quotient may fall just under a whole number: 0.1 s at
  // 60 frames a second could come out as 5.9999, which a plain cast would cut to 5.
  void Seconds(float s) { Frames(static_cast<int>(std::lround(s / kFrame))); }
};

// "Idle" has no clip, so the scale written by hand survives until "Pop" reads it as its first key.
// The clip then goes from 0.5 to 1.5 by 0.2 s and down to 1 by 0.4 s.
TEST_F(Animated, ATriggerPlaysItsClipWithEasedKeysThenTheClipEndReturns) {
  Frames(1);
  EXPECT_EQ(anim->CurrentState(), "Idle");
  rect->scale = {0.5f, 0.5f};
  anim->SetTrigger("Go");
  Frames(1);
  EXPECT_EQ(anim->CurrentState(), "Pop");
  EXPECT_EQ(anim->CurrentState("Tilt"), "Tilted") << "every layer sees the trigger in the frame it is taken";
  EXPECT_FALSE(anim->TriggerSet("Go")) << "the transition takes the trigger";
  EXPECT_NEAR(rect->scale.x, 0.5f, 1e-4f) << "starts from where it was";
  EXPECT_EQ(icon->color, (Color{1, 0, 0, 1}));
  Seconds(0.1f);  // half-way to the peak along outQuad: 0.5 + 1 * 0.75
  EXPECT_NEAR(rect->scale.x, 1.25f, 0.02f);
  EXPECT_TRUE(events.empty());
  Seconds(0.1f);
  EXPECT_NEAR(rect->scale.y, 1.5f, 0.02f);
  EXPECT_EQ(events, (std::vector<std::string>{"Popped"}));
  // The 0.2 s already played plus 0.3 s passes the last key at 0.4 s, so the atEnd transition
  // fires.
  Seconds(0.3f);
  EXPECT_EQ(anim->CurrentState(), "Idle");
  EXPECT_NEAR(rect->scale.x, 1, 1e-4f) << "the last key holds";
  EXPECT_EQ(icon->color, (Color{1, 1, 1, 1}));
  EXPECT_NEAR(icon->GetComponent<RectTransform>()->rotation, 10, 1e-4f) << "the other layer holds its own pose";
  EXPECT_EQ(events.size(), 1u);

  // Any state re-enters on its trigger, even the one playing.
  anim->SetTrigger("Go");
  // Gets well into the clip first, so the small StateTime below can only come from a restart:
  // without one it would read about 0.1 s, while one frame is about 0.017 s.
  Seconds(0.1f);
  anim->SetTrigger("Go");
  Frames(1);
  EXPECT_EQ(anim->CurrentState(), "Pop");
  EXPECT_LT(anim->StateTime(), 0.02f);
}

// "Faded" has no atEnd transition, so clearing the flag is its way out. "Back" starts from the
// alpha it finds, 0.25, so half-way through it reads 0.25 + 0.75 * 0.5 = 0.625.
TEST_F(Animated, FlagsHoldStatesAndTriggersWaitUntilTaken) {
  anim->SetBool("Faded", true);
  Seconds(0.6f);
  EXPECT_EQ(anim->CurrentState(), "Faded");
  EXPECT_NEAR(rect->alpha, 0.25f, 0.02f);
  Seconds(1);
  EXPECT_EQ(anim->CurrentState(), "Faded") << "a flag state stays while the flag holds";
  anim->SetBool("Faded", false);
  Seconds(0.25f);
  EXPECT_EQ(anim->CurrentState(), "Back");
  EXPECT_NEAR(rect->alpha, 0.625f, 0.03f);
  Seconds(0.5f);
  EXPECT_EQ(anim->CurrentState(), "Idle");
  EXPECT_NEAR(rect->alpha, 1, 1e-4f);

  // A listed trigger nothing takes stays set; an unknown one is refused with a warning.
  Log::Clear();
  anim->SetTrigger("Spare");
  anim->SetTrigger("Nope");
  Frames(2);
  EXPECT_TRUE(anim->TriggerSet("Spare"));
  EXPECT_FALSE(anim->TriggerSet("Nope"));
  EXPECT_EQ(Log::Count(LogLevel::Warning, "Animator on Button has no trigger Nope"), 1);
  anim->ResetTrigger("Spare");
  EXPECT_FALSE(anim->TriggerSet("Spare"));
}

// Each broken controller must give a null result and a message that names both the file and the
// faulty entry, down to its index, such as transitions[0].to.
TEST(AnimatorFiles, BadFilesAreRefusedNamingTheFileAndField) {
  std::filesystem::create_directories(UniqueTempPath("bad/clips"));
  Write("bad/clips/ok.json", R"({"tracks": []})");
  struct Case {
    const char* text;
    const char* field;
  } cases[] = {
      {"{not json", "not JSON"},
      {R"({"states": {}})", "states: needs at least one state"},
      {R"({"states": {"A": "clips/missing.json"}})", "missing.json: cannot be read"},
      {R"({"states": {"A": null}, "start": "B"})", "start: \"B\" is not a state"},
      {R"({"states": {"A": null}, "transitions": [{"to": "B", "atEnd": true}]})", "transitions[0].to"},
      {R"({"states": {"A": null}, "transitions": [{"to": "A", "trigger": "Go"}]})", "transitions[0].trigger"},
      {R"({"states": {"A": null}, "transitions": [{"to": "A"}]})", "needs a trigger, a flag or atEnd"},
      {R"({"bools": {"F": 1}, "states": {"A": null}})", "bools.F"},
      {R"({"states": {"A": {"tracks": [{"property": "size", "keys": [{"t": 0, "v": 1}]}]}}})", "tracks[0].property"},
      {R"({"states": {"A": {"tracks": [{"property": "alpha", "keys": [{"t": 1, "v": 1}, {"t": 0, "v": 0}]}]}}})",
       "keys[1].t: keys must be in time order"},
      {R"({"states": {"A": {"tracks": [{"property": "alpha", "keys": [{"t": 0, "v": 1, "ease": "wobble"}]}]}}})",
       "keys[0].ease"},
      {R"({"states": {"A": {"tracks": [{"property": "position", "keys": [{"t": 0, "v": [1, 2, 3]}]}]}}})",
       "keys[0].v: needs 2 numbers"},
      {R"({"states": {"A": {"tracks": [{"property": "color", "keys": [{"t": 0, "v": "#12"}]}]}}})", "keys[0].v"},
      {R"({"states": {"A": null}, "layers": [{"states": {"B": null}, "transitions": [{"to": "A", "atEnd": true}]}]})",
       "layers[0].transitions[0].to"},
  };
  int n = 0;
  for (auto c : cases) {
    std::string path = Write("bad/c" + std::to_string(n++) + ".json", c.text);
    std::string error;
    EXPECT_EQ(AnimatorController::Load(path, error), nullptr) << c.text;
    // Looks for the path without its five-character ".json" ending. For a missing clip the message
    // must hold the controller's path as well as the clip's.
    EXPECT_NE(error.find(path.substr(0, path.size() - 5)), std::string::npos) << error;
    EXPECT_NE(error.find(c.field), std::string::npos) << error;
  }
  std::string error;
  std::string good = Write("bad/good.json", R"({"states": {"A": "clips/ok.json"}})");
  auto loaded = AnimatorController::Load(good, error);
  ASSERT_NE(loaded, nullptr) << error;
  // Compares the pointers, so an equal but separately read controller would fail.
  EXPECT_EQ(AnimatorController::Load(good, error), loaded) << "read once, shared";
  EXPECT_EQ(loaded->State("A")->clip->name, "ok");
}

}  // namespace
