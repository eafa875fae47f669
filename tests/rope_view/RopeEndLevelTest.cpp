// The reminder hand in the whole game: none on level 1, shown after five idle
// seconds on level 2.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GameSession.h"
#include "board/Pointer.h"
#include "board/Rope.h"
#include "flow/BaseSceneController.h"
#include "rope_view/Hand.h"
#include "rope_view/RopeEnd.h"

namespace {

// Plays a whole game session on two generated two-peg levels and checks when the rope end's
// reminder hand exists and when it is displayed. The test idles on level 1, wins with a key, taps
// on to level 2 and idles there in two steps around the five-second mark. The count of displayed
// hands is static and shared by the whole process, so it is zeroed at the start and again at the
// end.
LevelData TwoPegLevel(int number) {
  LevelData l;
  l.name = "Level " + std::to_string(number);
  CircleData a;
  a.name = "A";
  a.y = 3;
  a.radius = 0.5f;
  a.first = true;
  CircleData b;
  b.name = "B";
  b.x = 1.2f;
  b.y = 1.4f;
  b.radius = 0.5f;
  l.circles = {a, b};
  return l;
}

bool ReachLevel(GameSession& s, int level) {
  return s.RunUntil(
      [&s, level] {
        Pointer* p = s.GetPointer();
        return BaseSceneController::CurrentLevelIndex() == level && p && p->IsGameReady && !p->GameWon &&
               !BaseSceneController::LevelLoading;
      },
      600);
}

RopeEnd* CurrentEnd(GameSession& s) {
  Pointer* p = s.GetPointer();
  Rope* rope = p ? p->CurrentRope() : nullptr;
  return rope ? RopeEndOfPiece(*rope) : nullptr;
}

TEST(RopeEndInGame, NoHandOnLevelOneAndAHandAfterFiveIdleSecondsOnLevelTwo) {
  Hand::SetHandsCount(0);
  GameSessionOptions o;
  o.levels = {TwoPegLevel(1), TwoPegLevel(2)};
  GameSession s(o);
  ASSERT_TRUE(s.Ok()) << s.Error();

  ASSERT_TRUE(ReachLevel(s, 1));
  s.RunSeconds(6);
  ASSERT_NE(CurrentEnd(s), nullptr);
  EXPECT_EQ(CurrentEnd(s)->GetHand(), nullptr);
  EXPECT_EQ(Hand::HandsCount(), 0);

  // Win with the developer key, then tap on to the next level.
  s.TapKey("S");
  ASSERT_TRUE(s.GetPointer() && s.GetPointer()->GameWon);
  s.RunSeconds(1);
  s.Tap({2.2f, -4.0f});
  ASSERT_TRUE(ReachLevel(s, 2));

  RopeEnd* end = CurrentEnd(s);
  ASSERT_NE(end, nullptr);
  // The two waits add up to 6 s, with one check before the five-second mark and one after it: at
  // 4.5 s the hand already exists but is hidden.
  s.RunSeconds(4.5f);
  ASSERT_NE(end->GetHand(), nullptr);
  EXPECT_FALSE(end->GetHand()->Displaying());
  s.RunSeconds(1.5f);
  EXPECT_TRUE(end->GetHand()->Displaying());
  EXPECT_EQ(Hand::HandsCount(), 1);
  Hand::SetHandsCount(0);
}

}  // namespace
