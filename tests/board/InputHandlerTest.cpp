// Touch questions: the interface takes touches away from the board; a touch
// begins once, for every caller, in its first frame.
#include <gtest/gtest.h>

#include <vector>

#include "BoardFixture.h"
#include "board/InputHandler.h"
#include "engine/Input.h"
#include "engine/ui/EventSystem.h"

using namespace board_test;

namespace {

/// Records what the board would see in each frame, asked twice to show every caller agrees.
struct Probe : engine::Component {
  std::vector<int> clicked, touching, clickedUp;
  void OnUpdate() override {
    bool first = InputHandler::HasClicked();
    bool second = InputHandler::HasClicked();
    clicked.push_back(first && second ? 1 : (first || second ? -1 : 0));
    touching.push_back(InputHandler::IsTouching());
    clickedUp.push_back(InputHandler::HasClickedUp());
  }
};

/// An interface element covering the screen's lower half.
struct LowerHalf : engine::UIHitTarget {
  float height;
  explicit LowerHalf(float h) : height(h) {}
  bool HitsScreenPoint(engine::Vec2 px) const override { return px.y < height / 2; }
};

struct InputFixture : ::testing::Test {
  LevelSession s{Level({FirstPeg("A", 0, 4)})};
  Probe* probe = s.Engine().CreateObject("Probe")->AddComponent<Probe>();
  void Queue(engine::InputEvent::Type type, engine::Vec2 px, int finger = 0) {
    engine::InputEvent e;
    e.type = type;
    e.position = px;
    e.fingerId = finger;
    s.Engine().QueueInput(e);
  }
};

}  // namespace

TEST_F(InputFixture, ATouchBeginsOnceForEveryCaller) {
  s.RunFrame();
  s.TouchScreen(LevelSession::Phase::Down, {100, 800});
  s.RunFrames(3);
  s.TouchScreen(LevelSession::Phase::Up, {100, 800});
  s.RunFrames(3);
  EXPECT_EQ(probe->clicked, (std::vector<int>{0, 1, 0, 0, 0, 0, 0}));
  // The release frame still reports the finger, as the engine lists ended touches for a frame.
  EXPECT_EQ(probe->touching, (std::vector<int>{0, 1, 1, 1, 1, 0, 0}));
  EXPECT_EQ(probe->clickedUp, (std::vector<int>{0, 0, 0, 0, 0, 1, 0}));
}

TEST_F(InputFixture, WithoutAnEventSystemEveryTouchCounts) {
  s.TouchScreen(LevelSession::Phase::Down, {10, 10});
  s.RunFrame();
  EXPECT_TRUE(probe->touching.back());
  EXPECT_EQ(InputHandler::GetTouchPosition(), (engine::Vec2{10, 10}));
}

TEST_F(InputFixture, TouchesOverTheInterfaceAreNotOnTheBoard) {
  LowerHalf ui(s.Engine().ScreenSize().y);
  engine::EnableEventSystem(s.Engine()).Register(&ui);
  struct Case {
    engine::Vec2 px;
    bool onBoard;
  };
  for (Case c : {Case{{100, 100}, false}, Case{{100, 900}, true}}) {
    s.TouchScreen(LevelSession::Phase::Down, c.px);
    s.RunFrame();
    EXPECT_EQ(probe->touching.back(), c.onBoard) << c.px.y;
    EXPECT_EQ(probe->clicked.back(), c.onBoard ? 1 : 0) << c.px.y;
    s.TouchScreen(LevelSession::Phase::Up, c.px);
    s.RunFrames(2);
  }
  engine::GetEventSystem(s.Engine())->Unregister(&ui);
}

TEST_F(InputFixture, ASelectedElementIgnoresBoardTouches) {
  auto& events = engine::EnableEventSystem(s.Engine());
  engine::SceneObject* button = s.Engine().CreateObject("Button");
  events.SetSelected(button);
  s.TouchScreen(LevelSession::Phase::Down, {100, 900});
  s.RunFrame();
  EXPECT_FALSE(probe->touching.back());
  events.SetSelected(nullptr);
  s.RunFrame();
  EXPECT_TRUE(probe->touching.back());
  EXPECT_EQ(probe->clicked.back(), 1) << "the touch begins for the board once nothing is selected";
}

TEST_F(InputFixture, OnlyTheFirstFingerIsLookedAt) {
  LowerHalf ui(s.Engine().ScreenSize().y);
  engine::EnableEventSystem(s.Engine()).Register(&ui);
  Queue(engine::InputEvent::Type::TouchDown, {100, 100}, 1);  // over the interface
  Queue(engine::InputEvent::Type::TouchDown, {100, 900}, 2);  // on the board
  s.RunFrame();
  EXPECT_FALSE(probe->touching.back());
  EXPECT_EQ(InputHandler::GetTouchPosition(), (engine::Vec2{100, 100}));
  engine::GetEventSystem(s.Engine())->Unregister(&ui);
}
