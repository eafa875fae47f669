/*
 * Feeds queued mouse, finger and key events to InputState, one Poll per frame, and checks what a
 * game would read after each poll. The helpers build events, and tables list the events of a frame
 * beside the expected result. Most tests drive an InputState directly, while the later ones go
 * through an Engine, whose RunFrame does the polling and whose components read the static Input,
 * and through the EventSystem. State carries over from one poll to the next, so the rows of a
 * table depend on their order.
 */
#include <gtest/gtest.h>

#include "engine/ui/EventSystem.h"
#include "tests/engine/EngineFixture.h"

using namespace engine;
using namespace enginetest;

namespace {

using T = InputEvent::Type;

// The fields are type, position, finger id and key. A mouse event carries id 0, which is also the
// fingerId the mouse reports when it stands in for a touch.
InputEvent Mouse(T type, float x, float y) { return {type, {x, y}, 0, {}}; }
InputEvent Finger(T type, int id, float x, float y) { return {type, {x, y}, id, {}}; }
InputEvent KeyEvent(T type, const std::string& k) { return {type, {}, 0, k}; }

// What the game sees of the first touch in one frame.
struct Seen {
  int count;
  TouchPhase phase;  // of touch 0 when count > 0
  // With a count of 0 this is the expected mouse position instead of a touch position.
  Vec2 pos;
  bool held;
};

struct FrameCase {
  const char* name;
  std::vector<std::vector<InputEvent>> frames;  // events queued before each poll
  std::vector<Seen> want;
};

// A press and its release are never merged. Down and up in one batch give Began on that poll, and
// Ended on the next one even though nothing new was queued. Up at (2,2) followed by down at (3,3)
// gives Ended at (2,2), then Began at (3,3) one poll later. Finger rows expect held to be false,
// because MouseHeld follows the mouse alone.
const FrameCase kMouseCases[] = {
    {"down and up in one batch",
     {{Mouse(T::MouseDown, 10, 20), Mouse(T::MouseUp, 10, 20)}, {}, {}},
     {{1, TouchPhase::Began, {10, 20}, true}, {1, TouchPhase::Ended, {10, 20}, false}, {0, {}, {10, 20}, false}}},
    {"press, hold, drag, release",
     {{Mouse(T::MouseDown, 1, 1)}, {}, {Mouse(T::MouseMove, 5, 6)}, {}, {Mouse(T::MouseUp, 7, 8)}, {}},
     {{1, TouchPhase::Began, {1, 1}, true},
      {1, TouchPhase::Stationary, {1, 1}, true},
      {1, TouchPhase::Moved, {5, 6}, true},
      {1, TouchPhase::Stationary, {5, 6}, true},
      {1, TouchPhase::Ended, {7, 8}, false},
      {0, {}, {7, 8}, false}}},
    {"move to the same spot is stationary",
     {{Mouse(T::MouseDown, 3, 3)}, {Mouse(T::MouseMove, 3, 3)}},
     {{1, TouchPhase::Began, {3, 3}, true}, {1, TouchPhase::Stationary, {3, 3}, true}}},
    {"moves while up are no touch",
     {{Mouse(T::MouseMove, 4, 4)}, {Mouse(T::MouseUp, 4, 4)}},
     {{0, {}, {4, 4}, false}, {0, {}, {4, 4}, false}}},
    {"up, down again in one batch",
     {{Mouse(T::MouseDown, 1, 1)}, {Mouse(T::MouseUp, 2, 2), Mouse(T::MouseDown, 3, 3)}, {}},
     {{1, TouchPhase::Began, {1, 1}, true}, {1, TouchPhase::Ended, {2, 2}, false}, {1, TouchPhase::Began, {3, 3}, true}}},
    {"finger down and up in one batch",
     {{Finger(T::TouchDown, 4, 10, 10), Finger(T::TouchUp, 4, 11, 11)}, {}, {}},
     {{1, TouchPhase::Began, {10, 10}, false}, {1, TouchPhase::Ended, {11, 11}, false}, {0, {}, {}, false}}},
    {"finger moves",
     {{Finger(T::TouchDown, 2, 0, 0)}, {Finger(T::TouchMove, 2, 5, 0)}, {}, {Finger(T::TouchUp, 2, 6, 0)}},
     {{1, TouchPhase::Began, {0, 0}, false},
      {1, TouchPhase::Moved, {5, 0}, false},
      {1, TouchPhase::Stationary, {5, 0}, false},
      {1, TouchPhase::Ended, {6, 0}, false}}},
};

// An ASSERT here leaves only this function, so the caller's loop still runs the remaining cases.
void Check(const FrameCase& c) {
  SCOPED_TRACE(c.name);
  InputState in;
  ASSERT_EQ(c.frames.size(), c.want.size());
  for (size_t f = 0; f < c.frames.size(); ++f) {
    SCOPED_TRACE("frame " + std::to_string(f));
    for (auto& e : c.frames[f]) in.Queue(e);
    in.Poll();
    const Seen& w = c.want[f];
    ASSERT_EQ(in.TouchCount(), w.count);
    EXPECT_EQ(in.MouseHeld(), w.held);
    if (w.count == 0) {
      // The mouse position is compared only when the frame is empty or starts with a mouse event,
      // which relies on the mouse types standing no later than MouseUp in the enum. After the
      // finger-only case the last frame is empty, so the position must still be the default (0,0).
      if (c.frames[f].empty() || c.frames[f][0].type <= T::MouseUp) {
        EXPECT_EQ(in.MousePosition(), w.pos);
      }
      continue;
    }
    Touch t = in.GetTouch(0);
    EXPECT_EQ(t.phase, w.phase);
    EXPECT_EQ(t.position, w.pos);
  }
}

}  // namespace

TEST(InputStates, TouchPhasesFrameByFrame) {
  for (const auto& c : kMouseCases) Check(c);
}

TEST(InputStates, RealTouchesComeBeforeTheMouse) {
  InputState in;
  in.Queue(Mouse(T::MouseDown, 1, 1));
  in.Queue(Finger(T::TouchDown, 7, 50, 60));
  in.Poll();
  ASSERT_EQ(in.TouchCount(), 1);
  EXPECT_EQ(in.GetTouch(0).fingerId, 7);
  EXPECT_EQ(in.GetTouch(0).position, (Vec2{50, 60}));
  // Once the finger is gone the held mouse shows again.
  in.Queue(Finger(T::TouchUp, 7, 50, 60));
  // The first poll still reports the finger, as Ended. Only the second has no finger left, and by
  // then the mouse press is old, hence Stationary and not Began.
  in.Poll();
  in.Poll();
  ASSERT_EQ(in.TouchCount(), 1);
  EXPECT_EQ(in.GetTouch(0).fingerId, 0);
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Stationary);
}

TEST(InputStates, MultiTouchOffKeepsOnlyTheFirstFinger) {
  for (bool multi : {true, false}) {
    SCOPED_TRACE(multi);
    InputState in;
    in.multiTouchEnabled = multi;
    in.Queue(Finger(T::TouchDown, 1, 10, 10));
    in.Queue(Finger(T::TouchDown, 2, 20, 20));
    in.Queue(Finger(T::TouchDown, 3, 30, 30));
    in.Poll();
    ASSERT_EQ(in.TouchCount(), multi ? 3 : 1);
    EXPECT_EQ(in.GetTouch(0).fingerId, 1);
    if (multi) {
      EXPECT_EQ(in.GetTouch(2).position, (Vec2{30, 30}));
    }
  }
}

// All steps run on one InputState. A release that shares a batch with its press is held back: that
// poll reads down and held, and the next, empty one reads up.
TEST(InputStates, KeysDownHeldUpPerFrame) {
  struct Step {
    std::vector<InputEvent> events;
    bool down, held, up;
  } steps[] = {
      {{}, false, false, false},
      {{KeyEvent(T::KeyDown, "S")}, true, true, false},
      {{}, false, true, false},
      {{KeyEvent(T::KeyDown, "S")}, false, true, false},  // repeats are not presses
      {{KeyEvent(T::KeyUp, "S")}, false, false, true},
      {{}, false, false, false},
      {{KeyEvent(T::KeyDown, "S"), KeyEvent(T::KeyUp, "S")}, true, true, false},  // one frame of press first
      {{}, false, false, true},
      {{KeyEvent(T::KeyUp, "S")}, false, false, false},  // release without press
  };
  InputState in;
  int i = 0;
  for (auto& s : steps) {
    SCOPED_TRACE(i++);
    for (auto& e : s.events) in.Queue(e);
    in.Poll();
    EXPECT_EQ(in.KeyDown("S"), s.down);
    EXPECT_EQ(in.Key("S"), s.held);
    EXPECT_EQ(in.KeyUp("S"), s.up);
    EXPECT_FALSE(in.Key("D"));
  }
}

TEST(InputStates, AskingForAMissingTouchGivesADefaultOne) {
  InputState in;
  in.Poll();
  // Both an index past the end and a negative one must give the default touch.
  for (int i : {0, 1, -1}) {
    Touch t = in.GetTouch(i);
    EXPECT_EQ(t.fingerId, 0);
    EXPECT_EQ(t.position, (Vec2{}));
  }
  in.Queue(Finger(T::TouchDown, 3, 1, 2));
  in.Poll();
  EXPECT_EQ(in.GetTouch(1).fingerId, 0);
  EXPECT_EQ(in.GetTouch(0).fingerId, 3);
}

TEST(InputStates, ClearForgetsEverything) {
  InputState in;
  in.Queue(Mouse(T::MouseDown, 1, 1));
  in.Queue(KeyEvent(T::KeyDown, "P"));
  in.Poll();
  // This release is still waiting when Clear runs. Without Clear the next poll would report an
  // Ended touch and P would still be held.
  in.Queue(Mouse(T::MouseUp, 1, 1));
  in.Clear();
  in.Poll();
  EXPECT_EQ(in.TouchCount(), 0);
  EXPECT_FALSE(in.Key("P"));
  EXPECT_FALSE(in.MouseHeld());
}

// The engine polls queued input at the start of each frame; components read it statically.
TEST(InputStates, EngineFrameSeesQueuedInput) {
  struct Reader : Component {
    std::vector<std::string> seen;
    void OnUpdate() override {
      std::string s = std::to_string(Input::TouchCount());
      if (Input::TouchCount()) s += "@" + std::to_string(static_cast<int>(Input::GetTouch(0).position.x));
      if (Input::GetKeyDown("Escape")) s += " esc";
      if (Input::GetMouseButton(0)) s += " held";
      seen.push_back(s);
    }
  };
  Engine e;
  auto* r = e.CreateObject("r")->AddComponent<Reader>();
  e.QueueInput(Mouse(T::MouseDown, 12, 3));
  e.QueueInput(KeyEvent(T::KeyDown, "Escape"));
  e.RunFrame(kFrame);
  e.QueueInput(Mouse(T::MouseUp, 12, 3));
  e.RunFrame(kFrame);
  e.RunFrame(kFrame);
  // The release frame still counts one touch at x 12 but no longer holds the button, so the count
  // reaches 0 only in the third frame.
  EXPECT_EQ(r->seen, (std::vector<std::string>{"1@12 esc held", "1@12", "0"}));
  Input::SetMultiTouchEnabled(false);
  EXPECT_FALSE(e.GetInput().multiTouchEnabled);
}

namespace {
struct Box : UIHitTarget {
  Vec2 lo, hi;
  Box(Vec2 l, Vec2 h) : lo(l), hi(h) {}
  // Both edges are inclusive, which is why the point (100,50) counts as on the button.
  bool HitsScreenPoint(Vec2 p) const override { return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y; }
};
}  // namespace

TEST(InputStates, EventSystemAnswersOverElementAndSelected) {
  Engine e;
  EXPECT_EQ(EventSystem::Current(), nullptr);
  EventSystem& es = engine::EnableEventSystem(e);
  EXPECT_EQ(EventSystem::Current(), &es);
  EXPECT_EQ(&engine::EnableEventSystem(e), &es);

  Box button({0, 0}, {100, 50});
  Box panel({200, 200}, {300, 300});
  // The boxes are locals declared after the engine and so are destroyed before it. Each is
  // unregistered before the test ends.
  es.Register(&button);
  es.Register(&panel);
  struct Case {
    Vec2 p;
    bool over;
  } cases[] = {{{50, 25}, true}, {{250, 250}, true}, {{150, 25}, false}, {{100, 50}, true}, {{-1, 0}, false}};
  for (auto& c : cases) EXPECT_EQ(es.IsPointerOverElement(c.p), c.over) << c.p.x << "," << c.p.y;
  es.Unregister(&panel);
  EXPECT_FALSE(es.IsPointerOverElement({250, 250}));

  // Selection is a weak pointer: it clears itself when the element goes.
  EXPECT_EQ(es.Selected(), nullptr);
  SceneObject* o = e.CreateObject("Button");
  es.SetSelected(o);
  EXPECT_EQ(es.Selected(), o);
  e.Destroy(o);
  e.RunFrame(kFrame);
  EXPECT_EQ(es.Selected(), nullptr);
  es.Unregister(&button);

  engine::DisableEventSystem(e);
  EXPECT_EQ(EventSystem::Current(), nullptr);
}
