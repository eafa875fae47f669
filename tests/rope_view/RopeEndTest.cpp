// The rope end on a real board (no level controller): its grab area, the idle
// time of the current rope and the reminder hand.
#include <gtest/gtest.h>

#include "app/LevelSession.h"
#include "board/Circle.h"
#include "board/Pointer.h"
#include "board/Rope.h"
#include "engine/PhysicsComponents.h"
#include "flow/BaseSceneController.h"
#include "flow/MainCamera.h"
#include "rope_view/Hand.h"
#include "rope_view/RopeEnd.h"

namespace {

// Steps a single board at a fixed 0.05 s per frame, so idle time can be counted in frames: 100
// frames are five seconds. The fixture lets the board settle, then finds the rope end through the
// pointer's current rope; its tests touch, wait or set the win flag and check the idle time and
// the hand. No level controller runs here, so a test that needs a hand creates it itself.
constexpr float kDt = 0.05f;

LevelData TwoPegs() {
  LevelData l;
  l.name = "RopeEndFixture";
  l.cameraHalfHeight = 8;
  CircleData a;
  a.name = "A";
  a.first = true;
  CircleData b;
  b.name = "B";
  b.x = 0;
  b.y = -5;
  l.circles = {a, b};
  return l;
}

struct RopeEndTest : ::testing::Test {
  LevelSession s{TwoPegs(), Options()};

  static LevelSessionOptions Options() {
    LevelSessionOptions o;
    o.frameTime = kDt;
    return o;
  }
  void SetUp() override {
    // This count and the tutorial flag below are static, so a value left by an earlier test in the
    // same process would carry over.
    Hand::SetHandsCount(0);
    BaseSceneController::IsHintTutorialActive = false;
    s.RunFrames(30);  // the first drop settles
    ASSERT_NE(s.GetPointer(), nullptr);
    ASSERT_NE(CurrentEnd(), nullptr);
  }
  void TearDown() override { Hand::SetHandsCount(0); }

  // Asks the pointer anew on each call, so the result follows whichever rope is current and is
  // null when there is none. The pointer itself must exist, which SetUp asserts.
  RopeEnd* CurrentEnd() {
    Rope* rope = s.GetPointer()->CurrentRope();
    return rope ? RopeEndOfPiece(*rope) : nullptr;
  }
  // A circle of that name must exist and hold a rope, since both are dereferenced directly.
  RopeEnd* EndOf(const std::string& circle) { return RopeEndOfPiece(*s.FindCircle(circle)->Rope); }
  engine::Vec2 EndPoint() { return CurrentEnd()->Owner()->Position().xy(); }

  /// Touches the rope end for one frame and lets go in the next.
  void Tap() {
    s.Touch(LevelSession::Phase::Down, EndPoint());
    s.RunFrame();
    s.Touch(LevelSession::Phase::Up, EndPoint());
    s.RunFrame();
  }
};

TEST(RopeEndLevels, HandsOnEveryLevelButTheFirstAndNoneWithoutALevelController) {
  struct Case {
    int level;
    bool hand;
  } cases[] = {{-1, false}, {1, false}, {2, true}, {10, true}, {100, true}};
  for (const auto& c : cases) EXPECT_EQ(RopeEnd::LevelHasHand(c.level), c.hand) << c.level;
}

TEST_F(RopeEndTest, GrabAreaSitsOnTheFreeEndSizedFromTheCamera) {
  RopeEnd* end = CurrentEnd();
  Rope* rope = end->GetRope();
  ASSERT_EQ(rope, s.GetPointer()->CurrentRope());
  auto* collider = end->GetComponent<engine::CircleCollider2D>();
  ASSERT_NE(collider, nullptr);
  // The 8 is the cameraHalfHeight set in TwoPegs, which gives a radius of 3.2.
  EXPECT_FLOAT_EQ(collider->Radius(), 8 * 4 / 10.f);
  EXPECT_NEAR(EndPoint().x, rope->P2().X, 1e-5f);
  EXPECT_NEAR(EndPoint().y, rope->P2().Y, 1e-5f);
  EXPECT_EQ(end->Owner()->Position().z, 0);

  // Dragged elsewhere, the grab area comes along (and so the drag can go on).
  engine::Vec2 from = EndPoint();
  s.Drag({from, {3, -1}}, 0.2f);
  EXPECT_NEAR(EndPoint().x, rope->P2().X, 1e-4f);
  EXPECT_NEAR(EndPoint().y, rope->P2().Y, 1e-4f);
  EXPECT_GT((EndPoint() - from).Length(), 1);
}

TEST_F(RopeEndTest, WithoutALevelControllerNoHandIsEverMade) {
  ASSERT_EQ(BaseSceneController::CurrentLevelIndex(), -1);
  s.RunFrames(140);  // 7 s idle
  RopeEnd* end = CurrentEnd();
  EXPECT_GT(end->IdleTime(), 5);
  EXPECT_EQ(end->GetHand(), nullptr);
  EXPECT_EQ(end->Owner()->FindChild("Hand"), nullptr);
  EXPECT_EQ(Hand::HandsCount(), 0);
  // With no hand made, showing and hiding must both be harmless and leave the shared count at
  // zero.
  end->DisplayHand();
  end->HideHand();
  EXPECT_EQ(Hand::HandsCount(), 0);
}

TEST_F(RopeEndTest, HandShowsAfterFiveIdleSecondsAndATouchStartsThemAgain) {
  RopeEnd* end = CurrentEnd();
  Hand* hand = end->CreateHand();
  ASSERT_NE(hand, nullptr);
  EXPECT_EQ(end->CreateHand(), hand) << "one hand per rope end";
  EXPECT_EQ(hand->Owner()->Parent(), end->Owner());
  EXPECT_EQ(hand->Owner()->Name(), "Hand");
  EXPECT_EQ(hand->Owner()->LocalPosition(), engine::Vec3(0, 0, 0));

  Tap();
  EXPECT_EQ(end->IdleTime(), 0) << "the release frame still counts as touching";
  // The checks stop at 99 and 101 frames and step over 100, where the sum of float steps could
  // land on either side of five seconds.
  s.RunFrames(99);  // 4.95 s
  EXPECT_NEAR(end->IdleTime(), 99 * kDt, 1e-3f);
  EXPECT_FALSE(hand->Displaying());
  s.RunFrames(2);  // 5.05 s
  EXPECT_TRUE(hand->Displaying());
  EXPECT_EQ(Hand::HandsCount(), 1);

  // One frame of touch hides the hand and restarts the full five seconds.
  Tap();
  EXPECT_FALSE(hand->Displaying());
  EXPECT_EQ(Hand::HandsCount(), 0);
  s.RunFrames(99);
  EXPECT_FALSE(hand->Displaying());
  s.RunFrames(2);
  EXPECT_TRUE(hand->Displaying());
}

TEST_F(RopeEndTest, HoldingTheRopeKeepsTheIdleTimeAtZero) {
  RopeEnd* end = CurrentEnd();
  Hand* hand = end->CreateHand();
  engine::Vec2 at = EndPoint();
  s.Touch(LevelSession::Phase::Down, at);
  s.RunFrame();
  // Together with the Down frame this holds the touch for 121 frames, about 6 s. That is past the
  // limit, so a hidden hand here is due to the touch and not to a short wait.
  for (int i = 0; i < 120; ++i) {
    s.Touch(LevelSession::Phase::Move, at);
    s.RunFrame();
  }
  EXPECT_EQ(end->IdleTime(), 0);
  EXPECT_FALSE(hand->Displaying());
}

TEST_F(RopeEndTest, RopeEndsOfOtherRopesNeverCount) {
  RopeEnd* other = EndOf("B");
  ASSERT_NE(other, CurrentEnd());
  // This end gets a hand too, so the hand staying hidden shows that its idle time stood still
  // while the current end's passed five seconds in the same frames.
  Hand* hand = other->CreateHand();
  s.RunFrames(140);
  EXPECT_EQ(other->IdleTime(), 0);
  EXPECT_FALSE(hand->Displaying());
  EXPECT_GT(CurrentEnd()->IdleTime(), 5);
}

TEST_F(RopeEndTest, AfterAWinTheIdleTimeCountsButNoNewHandShows) {
  RopeEnd* end = CurrentEnd();
  Hand* hand = end->CreateHand();
  Tap();
  // Set after the tap has restarted the idle time, so the five seconds run out only once the game
  // is won.
  s.GetPointer()->GameWon = true;
  s.RunFrames(140);
  EXPECT_GT(end->IdleTime(), 5);
  EXPECT_FALSE(hand->Displaying());
}

TEST_F(RopeEndTest, AHandShownBeforeTheWinStays) {
  RopeEnd* end = CurrentEnd();
  Hand* hand = end->CreateHand();
  // 120 frames are 6 s, so the hand is already up when the win is set; the 40 frames after it give
  // 2 s in which it could wrongly vanish.
  s.RunFrames(120);
  ASSERT_TRUE(hand->Displaying());
  s.GetPointer()->GameWon = true;
  s.RunFrames(40);
  EXPECT_TRUE(hand->Displaying());
}

}  // namespace
